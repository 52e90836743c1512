#pragma once
// A downhole S-wave shot is hit once from each side; the crew checks at once
// that the new record's arrival turned over against the other side's. The
// monitor trace of the shot kept for the other side at the same depth is
// therefore shown behind the new record's traces.

class CFileGroup;
class CKVDProcedure;
struct CTraceStore;

// Places the monitor channel of the shot stored for the opposite side at the
// procedure's depth (the right shot's beside a left record, the left shot's
// beside a right record) in row `traces`, its header marked with component
// 2. The stored file is read into buffers of its own; nothing changes when
// the procedure is not a downhole line, no such shot or monitor channel
// exists, the file cannot be read or the store has no row left. Returns the
// number of traces placed (0 or 1).
int PlaceOppositeShotMonitorTrace(const CKVDProcedure* procedure, const CFileGroup& group, CTraceStore& store,
                                  int traces);
