#pragma once
// The dialogs and the reading and saving steps of the File menu's SEG-2
// commands. CSeg2Read carries the operations (its own template is never
// shown); CDlgOpenStatus asks whether a file is new data or appended;
// CDlgSkip asks for the sample skip.
#include <string>

#include "platform/dialog.h"

class CHeader;

// "Open data file": 0 new file, 1 append to present data. No Cancel button;
// closing it otherwise counts as not confirmed.
class CDlgOpenStatus : public platform::CDialog {
 public:
  enum { IDD = 174, IDC_NEW_FILE = 1119, IDC_APPEND = 1120 };
  CDlgOpenStatus();

  int m_iChoice = -1;
};

// "Sample skip": keep every n-th sample (1 to 1024).
class CDlgSkip : public platform::CDialog {
 public:
  enum { IDD = 239, IDC_SKIP = 1257 };
  CDlgSkip();

  int m_nSkip = 1;
};

// Asks new/append when traces are in memory: the insertion index (0 or
// currentCount), or -1 when the question was not confirmed.
int AskInsertionIndex(int currentCount);


// The setting (section "General") that keeps which extension the SEG-2 file
// dialogs offer first: 1 ".sg2", 0 ".dat" (that of the file chosen last).
inline constexpr const char* kExtensionSeg2Setting = "bExtensionSeg2";

// The file-dialog filters of the SEG-2 commands.
std::string Seg2FileFilter(int extensionFlag);
std::string Seg2InitialName(int extensionFlag);

class CSeg2Read : public platform::CDialog {
 public:
  enum { IDD = 130 };
  CSeg2Read();

  // Open dialog, new/append question and read into rows[first...] and
  // headers[first...]. Returns -1 when nothing was read, else 0 (new data)
  // or 1 (appended). Outputs: samples and interval (ms) of the first
  // trace, the trace count in memory after the read, path and note.
  int OpenSeg2(int& samples, float& intervalMs, int& traces, float** rows, CHeader* headers, int currentCount,
               std::string& path, std::string& note, int extensionFlag);
  // Save dialog, ".dat" added when no SEG-2 extension is given, overwrite
  // question, float write. 0 when saved, -1 otherwise.
  int SaveSeg2(int samples, float intervalMs, int traces, float** rows, CHeader* headers, const std::string& note,
               int extensionFlag);
  // The Tamsel 20-bit reader: -1, 0 or 1 as OpenSeg2. source, receiver and
  // component hold one entry per trace-store slot.
  int OpenTamselSeg2(int& samples, float& intervalMs, int& traces, float** rows, float* source, float* receiver,
                     int* component, int currentCount);
  // Reads a file of 32-bit integer samples (value x -1 / 1000) with the
  // interval at descriptor offset 338 or 341. 1 when read, 0 otherwise.
  int OpenSeg2FloatData(int& samples, float& intervalMs, int& traces, float** rows);

  // The file the last operation chose (empty when cancelled).
  std::string m_csPath;
};
