#pragma once
// A depth-first walk over a folder and its sub-folders down to level 4 (the
// chosen folder is level 0), finding the files of one extension (compared
// exactly, case counts). Within a folder the entries are taken in name
// order. Only real folders are entered (a link to a folder is not), and
// only regular files are found, so that nothing but data files is ever
// opened (a pipe or a device named like a recorder file is passed over).
#include <string>
#include <vector>

class CMTFileFindEx {
 public:
  static constexpr int kLevels = 5;

  explicit CMTFileFindEx(std::string extension = "mtn");
  virtual ~CMTFileFindEx() = default;

  // Every match under the folder, in walk order; false when the folder
  // cannot be listed.
  bool FindAll(const std::string& folder, std::vector<std::string>& paths);
  // What the walk passed over that is named like a match but is no regular
  // file (a folder, a FIFO, a device, a link to nothing), or a folder it
  // could not list, each with the reason: "<path>: not a regular file".
  const std::vector<std::string>& PassedOver() const { return m_passedOver; }

 private:
  struct Entry {
    std::string name;
    unsigned char type = 0;  // dirent type (0 when unknown)
  };
  struct Level {
    std::string folder;
    std::vector<Entry> entries;
    std::size_t next = 0;
    bool open = false;
  };
  bool StartListing(int level, const std::string& folder);
  void CloseAll();
  // Advances to the next matching file (m_csCurrent): 1 when one was
  // found, 0 at the end.
  int FindNext();

  Level m_levels[kLevels];
  int m_iLevel = 0;
  std::string m_csExtension;
  std::string m_csCurrent;
  std::vector<std::string> m_passedOver;
};
