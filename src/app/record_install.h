#pragma once
// A record is put in memory one way. Whatever read or built its traces,
// the rows and headers are written first (by a reader, a file of the file
// list, a gather of its trace table or a command); then
// CMarlock95View::InstallRecord (assembly/record_install.cpp) installs them
// and sets every state that belongs to one record: the trace count, what
// the new rows held of the traces before (picks, flags, selection, display
// factors, gains, readings, shifts, coordinates: none of it stays), the
// maxima, the data kind and domain, whether the traces stand at their
// receivers or at their shots (each trace's picks are filed under its own
// shot, core/store/trace_shots.h), the picks (the file's, the shot's from the pick data set, or
// none), the radar flag, the amplitude reading's arrival times, the
// theoretical traveltime curves, the display scales the record asks for and
// the flags of the record shown (a gather, modified, the DFT's spectrum,
// CMP data, the trigger offset).
//
// Nothing else installs: the other entries prepare a CNewRecord and hand it
// over. CMarlock95View::InstallReadTraces takes a reader's traces (it
// refuses a first trace without a sampling interval),
// CMarlock95View::InstallInstrumentTraces first writes the headers of the
// instrument formats that carry none, HandOverRecord and HandOverMadeSet
// (below) serve the commands, with or without a view.
//
// The paths that go through it, by origin:
//  - kFile: the generic open (document), Open SEG-2 (with and without
//    sample skip), the 8-header opens (synthetic, text, oldest, old by
//    converter, with skip), text columns, the text imports (text data, Arlo
//    Venn, Nagoya, binary waveform, Ostby, Dornay, ...), the instrument
//    readers' hand-over (InstallInstrumentTraces, which writes their
//    headers first), Tarvex (Tx3 files and
//    folders), suspension PS-logging, SEG-Y and SU opens, the strong-motion
//    (earthquake) views, Tamsel, WIN, the frequency-domain and lab2 imports.
//  - kAppended: every append (document, SEG-2, 8-header, old 8-header,
//    WIN, Tamsel, Tarvex, the append commands).
//  - kListFile: Next, Previous and Show of the file list, Delete current
//    file, list open (XML, text, table) and Make file list, the group
//    commands that read a file of the list.
//  - kGather: the shot, receiver, CMP and offset gathers cut from the trace
//    table, and the trace-table document.
//  - kMade: every command that builds a new trace set from the old or from
//    nothing: the synthetic generators (FinishSyntheticRecord and the
//    spectral, correlated-noise and finite-difference records), tau-p,
//    vertical summation, connect traces and subtract repeats, stack of
//    equal receivers, successive cross-correlation, the F-K transform and
//    its inverse, spectrum and Fourier decomposition, diffraction stacking
//    (depth section), 2-D SPAC and coherence sets, the phase
//    velocity-frequency transformation, the trace interpolations, the
//    Hioki key-file rebuild, the spacing and SCC gathers, averaged spectra,
//    CCA, polarization, the external modules' results.
#include <optional>
#include <string>

#include "core/trace_params.h"

enum class RecordOrigin {
  kFile,      // a file opened as new data
  kAppended,  // traces read behind the traces in memory
  kListFile,  // a file of the file list shown
  kGather,    // a gather cut from the file list's trace table
  kMade,      // a record built by a command
};

// What the record is: the data kind, domain and display variant of
// `parameter`.
struct CRecordKind {
  int dataKind = 0;
  int dataDomain = 0;
  int displayVariant = 0;
};

// The kind a set of parameters holds (after a reader or a file's tag set it
// in `parameter`).
inline CRecordKind KindOf(const CTraceParams& p) {
  return CRecordKind{p.i_data_kind, p.i_data_domain, p.i_display_variant};
}
// Time-domain waveforms unless the note of a SEG-2 file says otherwise.
CRecordKind KindOfTag(const std::string& note);

// The scales a record asks to be drawn at; they become those of the
// record's display set.
struct CRecordScales {
  float plotscale = 50.0f;
  float hscale = 25.0f;
};

struct CNewRecord {
  RecordOrigin origin = RecordOrigin::kFile;
  // Traces of the set once installed.
  int count = 0;
  // First new row: 0, or the old count for traces appended behind.
  int first = 0;
  // The new rows already hold their picks and flags (a file that carries
  // them, or the downhole table of the depth shown).
  bool picksGiven = false;
  // The new rows already hold their coordinates (read from the file).
  bool coordinatesGiven = false;
  // Peaks of the new rows found by the reader (count - first values), so
  // that the rows are not read again for them.
  const float* peaks = nullptr;
  // The record's kind. Absent: time-domain waveforms for a file, the kind
  // in memory for appended traces, and what the command set in `parameter`
  // for a record it made.
  std::optional<CRecordKind> kind;
  // The traces stand at their shots' positions: a common-receiver gather,
  // whose headers hold each trace's source position as its receiver
  // position and its receiver's as its source position
  // (CTraceParams::i_positions_exchanged, core/store/trace_shots.h). Otherwise
  // each trace's picks are filed under its header's source position.
  bool positionsExchanged = false;
  // The traces are records of the strong-motion data set in use (a file of
  // the set's formats is one by its file type; appended traces keep what
  // the record they join is).
  bool strongMotion = false;
  // Absent: the scales of the record's display set stand.
  std::optional<CRecordScales> scales;
  // The file the traces were read from as they are (a file opened, a file
  // of the list shown) and its document file-type code: the record shown,
  // which "Overwrite current file" rewrites (parameter.cs_record_path).
  // Empty: the record is no one file's (appended, gathered, made).
  std::string path;
  int fileType = 0;
  // A file's record read from several files (one per trace): no one file's,
  // its results and logs go into the folder of those files.
  std::string folder;
  // A shot the recorder took in the field: the acquisition asks about the
  // shot shown before it at its own boundaries (the next shot, Save to
  // HDD), so it is no record read in place of the one shown.
  bool recorded = false;
  // The caller has left the record shown already (its picks are filed):
  // the install files nothing of the record before.
  bool recordLeft = false;
  // The record's title (CTraceParams::cs_data_title). Absent: a file's
  // record (kFile, kListFile) is named after `path` when it has one; any
  // other record keeps the title its reader or command gave it.
  std::optional<std::string> title;
};

class CMarlock95View;

// Hands a record to CMarlock95View::InstallRecord of the view given;
// without a view (a command run on its own) only the count is set.
void HandOverRecord(CMarlock95View* view, const CNewRecord& record);

// Hands the `count` traces a command made into the set that `p` describes
// to the install as a record it made (of the kind given, else as the
// command set it) when `p` is `parameter`; otherwise (another set) only the
// count is set.
void HandOverMadeSet(CMarlock95View* view, CTraceParams& p, int count, std::optional<CRecordKind> kind = std::nullopt);
