/*
 * Keeps a register of the live per-file columns and passes moves and clears on to them.
 * CFileListMove notes the record keys when built; its destructor compares them with the group's
 * keys at that time and moves the columns if any place changed, so the list must be altered while
 * that object lives.
 */
#include "core/group/file_columns.h"

#include <unordered_map>

#include "core/group/file_group.h"

namespace file_columns_detail {
// A static inside the function exists from the first call, so columns that are themselves static
// objects can register during start-up.
std::vector<CFileColumn*>& Columns() {
  static std::vector<CFileColumn*> columns;
  return columns;
}
}  // namespace file_columns_detail

CFileColumn::CFileColumn(std::string name) : m_name(std::move(name)) { file_columns_detail::Columns().push_back(this); }

CFileColumn::~CFileColumn() {
  auto& columns = file_columns_detail::Columns();
  columns.erase(std::remove(columns.begin(), columns.end(), this), columns.end());
}

const std::vector<CFileColumn*>& FileColumns() { return file_columns_detail::Columns(); }

void MoveFileColumns(const std::vector<int>& from) {
  for (CFileColumn* column : FileColumns()) column->Move(from);
}

void ClearFileColumns() {
  for (CFileColumn* column : FileColumns()) column->Clear();
}

CFileListMove::CFileListMove(CFileGroup& group) : m_group(group) {
  m_group.GiveRecordsKeys();
  for (int i = 0; i < m_group.nFiles; ++i) {
    const CGroupFileRecord* r = m_group.FindRecord(i);
    m_before.push_back(r ? r->key : 0);
  }
}

CFileListMove::~CFileListMove() {
  m_group.GiveRecordsKeys();
  std::unordered_map<std::int64_t, int> place;
  for (std::size_t i = 0; i < m_before.size(); ++i)
    if (m_before[i] != 0) place.emplace(m_before[i], static_cast<int>(i));
  std::vector<int> from;
  // The count is compared too: deleting the last of three files gives from = {0, 1}, which alone
  // would look unchanged.
  bool same = static_cast<int>(m_before.size()) == m_group.nFiles;
  for (int j = 0; j < m_group.nFiles; ++j) {
    const CGroupFileRecord* r = m_group.FindRecord(j);
    const auto found = r ? place.find(r->key) : place.end();
    from.push_back(found == place.end() ? -1 : found->second);
    same = same && from.back() == j;
  }
  if (!same) MoveFileColumns(from);
}
