#pragma once
// CTarvexRead: the holder of the readers and writers of the partner maker's
// recorder files that the view opens by its own commands (417 and 417f/RL
// recordings, shuttle and suspension logging files). It is a dialog class
// on a placeholder template that is never shown; each method shows its own
// file dialog, says why it refused into the report it is given (the command
// shows it) and keeps nothing between calls.
//
// Every reader reads the whole file first and writes the rows (and
// headers) it was given only when the file was read; m_onBeforeStore, when
// set, runs just before that (the view takes its undo snapshot there), so
// that a refused file, a cancelled dialog or a damaged file leave the
// traces in memory as they were. The writers check every field before the
// file is touched and write through a temporary file that replaces the
// target only when complete.
//
// CDlgSave417f: the normalisation choice of the 417f/RL save.
#include <functional>
#include <string>

#include "platform/dialog.h"

class CHeader;
class CReadReport;

class CTarvexRead : public platform::CDialog {
 public:
  // A template id of its own, far from the shown dialogs' ids: the class is
  // never shown, and the scripted user and the windows know a dialog by it.
  enum { IDD = 900 };
  CTarvexRead();

  // 417 file (16-bit samples, gain per channel): 1 when read (m, interval
  // in ms and the number of complete traces set), 0 otherwise.
  int Read417File(int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
  // 417f/RL file (32-bit samples): up to one trace more than declared when
  // the file holds it completely.
  int Read417fRLFile(int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
  // Writes n traces of m samples (-x truncated to 32 bits). 1 when written.
  int Write417fRLFile(int m, float intervalMs, int n, float** rows, CReadReport& report);

  // Shuttle file: 1024 samples per trace, at most 50 traces, kept as
  // stored; the 1024 header bytes go to `held`. 1 when read.
  int ReadShuttleFile(int& m, float& intervalMs, int& n, float** rows, unsigned char* held, CReadReport& report);
  // Suspension file after the question "Sort by depth?"; returns the number
  // of traces read into rows and headers (0 when nothing was read).
  int ReadSuspensionFile(float** rows, CHeader* headers, CReadReport& report);
  // Writes n traces of m samples (-x truncated to 16 bits) behind the held
  // header (heldFlag 1) or a header holding the interval. 1 when written.
  int WriteSuspensionFile(int m, float intervalMs, int n, float** rows, const unsigned char* held, int heldFlag,
                          CReadReport& report);

  std::function<void()> m_onBeforeStore;
  std::string m_csPath;  // the file the last method chose

 private:
  int ReadOrgVariant(bool rl, int& m, float& intervalMs, int& n, float** rows, CReadReport& report);
  void BeforeStore();
};

class CDlgSave417f : public platform::CDialog {
 public:
  enum { IDD = 207, IDC_NORMALIZE_FILE = 1000, IDC_NORMALIZE_TRACE = 1001, IDC_NORMALIZATION_GROUP = 1002 };
  CDlgSave417f();

  int m_iNormalization = -1;  // 0 by file, 1 by trace, -1 none selected
};
