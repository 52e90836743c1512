#pragma once
// The SEG-2 files a SEG-Y or SU read saves, one per shot gather
// ("WaveformData_Shot_%d.sg2", "SU_WaveformData_Shot_%d.sg2"), with the new
// file list they may make. The files go through the output gate: none
// replaces a file (a name that is taken gives the next free one), and they
// are put in place, and the list made, only when the file read is accepted
// (the read in progress is kept, CTraceStoreLoad); a refused file writes
// nothing and leaves the list as it was. Without a read in progress they
// are put in place when Finish is called.
#include <memory>
#include <string>
#include <vector>

class CHeader;
class CReadReport;
class CSeg2File;
namespace platform {
class OutputRun;
}

namespace segy {

class CGatherFiles {
 public:
  struct List {
    std::string folder;            // where the files go
    bool fileList = false;         // the list may be changed
    bool newList = false;          // the files become a new list
    bool headerPositions = false;  // the list takes the positions from the files' headers
  };
  explicit CGatherFiles(const List& list);
  ~CGatherFiles();
  CGatherFiles(const CGatherFiles&) = delete;
  CGatherFiles& operator=(const CGatherFiles&) = delete;

  // Writes gather g (count traces) as `name` (32-bit floats, full scale
  // 1.0). False when it could not be written: then no gather file is
  // written at all, and the caller stops saving.
  bool Write(CSeg2File& writer, const std::string& name, int g, float** rows, const CHeader* headers, int count);
  // True when the gathers written will make a new list.
  bool MakesList() const { return m_list.newList && m_list.fileList && !m_gathers->empty(); }
  // Without a read in progress: puts the files in place (and makes the
  // list) now, saying into the report what went wrong. With one, the read
  // does it when it is kept, and shows what went wrong then.
  void Finish(CReadReport& report);

 private:
  struct Gather;
  static void MakeList(const std::vector<Gather>& gathers, const List& list, CReadReport& report);

  List m_list;
  platform::OutputRun* m_run = nullptr;  // the read's, or m_ownRun (from the first gather on)
  std::unique_ptr<platform::OutputRun> m_ownRun;
  std::shared_ptr<std::vector<Gather>> m_gathers;
};

}  // namespace segy
