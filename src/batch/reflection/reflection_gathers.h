#pragma once
// Reflection displays of the file group: the common offset gather (one
// trace per source, the one nearest the group's target offset
// fTargetOffset) and the constant-velocity CDP stack of the trace table.
// Each fills the caller's rows and headers from trace 0 (never more traces
// than the trace store holds, each cut to its maximum samples) and writes
// its progress texts into dc (may be null).
class CFileGroup;
class CHeader;
namespace platform {
class Canvas;
}

// From the files themselves (the trace table not loaded): per file the
// trace whose |source - receiver| lies nearest the target offset (the first
// of equal ones, either side of the source). A file that yields no traces
// gives none. Returns the number of traces made.
int MakeCommonOffsetGatherFromFiles(CFileGroup& group, float** rows, CHeader* headers, int headerCapacity,
                                    platform::Canvas* dc);
// From the loaded trace table: per source row the cell nearest the target
// offset among the receivers beyond the source (receiver > source), unless
// its receiver is the one of the trace made before; chosen cells are
// marked used. Returns the number of traces made.
int MakeCommonOffsetGather(CFileGroup& group, float** rows, CHeader* headers, platform::Canvas* dc);
// Each CDP gather of the table NMO-corrected with the velocity (km/s) and
// summed into one trace (each trace divided by its largest |sample| with
// normalize 1), receiver at the midpoint. Returns the number of CDPs stacked.
int StackCdpConstantVelocity(CFileGroup& group, float** rows, CHeader* headers, platform::Canvas* dc, float velocity,
                             int normalize);
