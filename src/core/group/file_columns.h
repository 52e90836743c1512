#pragma once
// Every value kept per file of the file list is a column of the list: the
// GPS point of each file, the downhole table's picks of each file, ... A
// column is made by deriving from CFileColumn, which registers it for as
// long as it lives. Whatever changes the places of the list's files (Delete
// current file, the File list dialog's deletions, insertions and order,
// Sort by id, files appended) announces the move (CFileListMove, by each
// record's identity, CGroupFileRecord::key), and every column moves its
// values with their files, as the trace store's columns move with their
// traces; a new list clears them. A value kept per file outside a column
// would stay at its index while its file moves.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CFileGroup;

class CFileColumn {
 public:
  // Registers the column under a name that says what it holds.
  explicit CFileColumn(std::string name);
  virtual ~CFileColumn();
  CFileColumn(const CFileColumn&) = delete;
  CFileColumn& operator=(const CFileColumn&) = delete;

  const std::string& Name() const { return m_name; }
  // The list's files took new places: file j is the file that was file
  // from[j] (-1: a file new to the list); files not named are gone.
  virtual void Move(const std::vector<int>& from) = 0;
  // A new list: no file has a value.
  virtual void Clear() = 0;

 private:
  std::string m_name;
};

// The columns that exist now, in the order they were made.
const std::vector<CFileColumn*>& FileColumns();
void MoveFileColumns(const std::vector<int>& from);
void ClearFileColumns();

// A list with one entry per file of the list that is a column; entries a
// list does not hold yet count as `none`.
template <class T>
class CFileValues : public std::vector<T>, public CFileColumn {
 public:
  explicit CFileValues(std::string name, T none = T()) : CFileColumn(std::move(name)), m_none(std::move(none)) {}
  using std::vector<T>::operator=;

  void Move(const std::vector<int>& from) override {
    std::vector<T>& values = *this;
    if (values.empty()) return;
    std::vector<T> moved(from.size(), m_none);
    for (std::size_t j = 0; j < from.size(); ++j)
      if (from[j] >= 0 && static_cast<std::size_t>(from[j]) < values.size())
        moved[j] = values[static_cast<std::size_t>(from[j])];
    values.swap(moved);
  }
  void Clear() override { std::vector<T>::clear(); }

 private:
  T m_none;
};

// Announces a change of the places of the list's files: made before the
// change (it takes each file's identity), it moves every column when it
// goes, by identity. Records new to the list get an identity of their own.
class CFileListMove {
 public:
  explicit CFileListMove(CFileGroup& group);
  ~CFileListMove();
  CFileListMove(const CFileListMove&) = delete;
  CFileListMove& operator=(const CFileListMove&) = delete;

 private:
  CFileGroup& m_group;
  std::vector<std::int64_t> m_before;
};
