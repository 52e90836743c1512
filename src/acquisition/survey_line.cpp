/*
 * Keeps the state of the current survey line: its folder, its ID, its files and the field
 * procedure that runs it. CreateProcedure starts a new line under a free two-letter ID, while
 * RestoreProcedure rebuilds one from a saved file list. The ID is either an index from 0 to 675
 * or, when the index is negative, a free name. The two Show methods put data in shared memory
 * before they start an analysis program.
 */
#include "acquisition/survey_line.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "acquisition/acquisition.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "core/group/file_group.h"
#include "filelist/lists/xml_file_list.h"
#include "links/quintar_data.h"
#include "picking/pick_data_set.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

CSurveyLine* g_pSurveyLine = nullptr;

namespace survey_line_detail {

// 26 * 26 pairs of letters, aa (0) to zz (675).
constexpr int kLineIds = 676;

// The first letter counts in 26s: 28 gives "bc", and TwoLetters(-1) gives "aa" because the index
// is clamped.
std::string TwoLetters(int index) {
  index = std::clamp(index, 0, kLineIds - 1);
  return platform::Format("%c%c", 'a' + std::min(index / 26, 25), 'a' + index % 26);
}

// The two-letter line IDs that have files in the folder: "rl<id>.xml",
// "rl<id>.pvs" or a record "rl<id>NNNN.sg2".
std::set<int> LineIdsWithFiles(const std::string& folder) {
  std::set<int> used;
  std::error_code ec;
  // The error code keeps the iterator from throwing: a folder that cannot be read gives an empty
  // set, and a failure midway ends the scan with the IDs found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The shortest name that counts, such as "rlab.xml", has 8 characters, so the letters and the
    // rest can be read without further length checks.
    if (name.size() < 8 || name.compare(0, 2, "rl") != 0) continue;
    const char a = name[2], b = name[3];
    if (a < 'a' || a > 'z' || b < 'a' || b > 'z') continue;
    const std::string rest = name.substr(4);
    bool record = rest.size() == 8 && rest.compare(4, 4, ".sg2") == 0;
    for (int k = 0; record && k < 4; ++k) record = rest[static_cast<std::size_t>(k)] >= '0' && rest[static_cast<std::size_t>(k)] <= '9';
    if (record || rest == ".xml" || rest == ".pvs") used.insert((a - 'a') * 26 + (b - 'a'));
  }
  return used;
}

}  // namespace survey_line_detail

CSurveyLine::CSurveyLine() : m_csFolder(platform::MapWindowsPath("c:\\Data")) {}

// An empty folder passes as well. The user is told only when the folder is missing and cannot be
// made.
bool CSurveyLine::EnsureDataFolder() const {
  if (m_csFolder.empty() || platform::FolderExists(m_csFolder) || platform::MakeFolders(m_csFolder)) return true;
  platform::AfxMessageBox(platform::Format(Tr("The data folder %s cannot be made.\nRecords cannot be saved there; "
                                              "choose another folder.",
                                              "データフォルダ %s を作成できません。\n別のフォルダを選んでください。"),
                                           m_csFolder.c_str()));
  return false;
}

int CSurveyLine::CreateProcedure() {
  using namespace survey_line_detail;
  if (g_pAcquisition) g_pAcquisition->LoadSettings();
  EnsureDataFolder();
  // Moves on to the next ID, with zz followed by aa; -1 leads to aa.
  m_iLine = m_iLine + 1 > kLineIds - 1 ? 0 : m_iLine + 1;
  if (m_iLine >= 0) {
    // A two-letter ID whose files are in the folder belongs to an earlier
    // line: the next free one is taken.
    const std::set<int> used = LineIdsWithFiles(CAcquisition::DataFolder());
    // At most 676 steps, which lead back to the ID the search began with. If ab is next and ab and
    // ac have files, ad is taken; if every ID is used, the line keeps the starting one and the
    // user is warned.
    int tries = 0;
    while (used.count(m_iLine) && tries++ < kLineIds) m_iLine = m_iLine + 1 > kLineIds - 1 ? 0 : m_iLine + 1;
    if (used.count(m_iLine))
      platform::AfxMessageBox(platform::Format(
          Tr("Every line ID from aa to zz has files in %s.\nMove the field data to another folder; records of line "
             "%s are numbered after the existing ones.",
             "%s には aa から zz までのすべての測線IDのファイルがあります。\nフィールドデータを別のフォルダに移してください。"),
          CAcquisition::DataFolder().c_str(), TwoLetters(m_iLine).c_str()));
    CSettingsSection().PutInt(kLineNameSetting, m_iLine);
  }
  // These paths belong to the line before; left in place, FilesInUse would report them for the new
  // one.
  m_csPickFile.clear();
  m_csLineListPath.clear();
  m_csListSetAsideFrom.clear();
  m_pProcedure = MakeFieldProcedure(m_iType, m_Analysis);
  return 1;
}

int CSurveyLine::DeleteProcedure() {
  m_pProcedure.reset();
  return 1;
}

// The type is set before CreateProcedure, which builds the procedure from it; the line ID is set
// afterwards, because CreateProcedure advances m_iLine. Picks that cannot be read bring a message
// but do not stop the restoring. Returns the type, or -1 when the procedure does not accept the
// state.
int CSurveyLine::RestoreProcedure(const CXmlFileList& state) {
  m_iType = state.kvd_menu;
  // Without this the old procedure would still exist while the new one is being made.
  DeleteProcedure();
  CreateProcedure();
  m_iLine = std::clamp(state.line_id, -1, survey_line_detail::kLineIds - 1);
  m_csPickFile.clear();
  if (state.bHasDatafile == 1) {
    m_csPickFile = state.datafile;
    std::string error;
    if (g_PickDataSet.ReadPickFile(platform::JoinPath(CAcquisition::DataFolder(), state.datafile), &error) == 0 &&
        !error.empty())
      platform::AfxMessageBox(platform::Format(Tr("The line's picks were not read from %s: %s",
                                                  "測線の読み取り値を %s から読めませんでした: %s"),
                                               state.datafile.c_str(), error.c_str()));
  }
  m_pProcedure->m_iStep = std::max(0, state.procedure_step);
  return m_pProcedure->RestoreState(this, state) == 1 ? m_iType : -1;
}

// Empty when no procedure is running. The pick file is kept as a name within the data folder and
// is joined to it here; the list path is used as stored.
std::vector<std::string> CSurveyLine::FilesInUse() const {
  std::vector<std::string> files;
  if (!m_pProcedure) return files;
  for (int i = 0; i < g_FileGroup.nFiles; ++i) files.push_back(g_FileGroup.ResolveFilePath(i));
  if (!m_csLineListPath.empty()) files.push_back(m_csLineListPath);
  if (!m_csPickFile.empty()) files.push_back(platform::JoinPath(CAcquisition::DataFolder(), m_csPickFile));
  return files;
}

// Returns the folder it replaces, so a caller can put it back. The new one is not created here.
std::string CSurveyLine::SetFolder(const std::string& folder) {
  std::string old = m_csFolder;
  m_csFolder = folder;
  return old;
}

// A free name counts only while the index is negative. With neither a name nor an index the line
// becomes aa, so this call can change m_iLine.
std::string CSurveyLine::LineIdText() {
  if (m_iLine < 0 && !m_csLineName.empty()) return m_csLineName;
  if (m_iLine < 0) m_iLine = 0;
  return survey_line_detail::TwoLetters(m_iLine);
}

std::string CSurveyLine::LineIdOfIndex(int index) { return survey_line_detail::TwoLetters(index); }

int CSurveyLine::SetLineName(const std::string& name) {
  if (name.empty()) m_iLine = -1;
  else m_csLineName = name;
  return m_iLine;
}

// Two small letters become an index, "bc" giving 1 * 26 + 2 = 28, and clear the free name. Any
// other text, "BC" included, is kept as a free name with index -1.
void CSurveyLine::SetLineIdText(const std::string& text) {
  if (text.empty() || text == LineIdText()) return;
  if (text.size() == 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] >= 'a' && text[1] <= 'z') {
    m_iLine = (text[0] - 'a') * 26 + (text[1] - 'a');
    m_csLineName.clear();
    return;
  }
  m_csLineName = text;
  m_iLine = -1;
}

std::string CSurveyLine::LineIdRefusal(const std::string& id) {
  // "rl", the ID and "0001.sg2" within a file name's 255 bytes.
  constexpr std::size_t kLongestId = 255 - 10;
  // The length 3 is given so that the zero character is part of the set; a plain literal would end
  // before it. An empty result means the ID is accepted.
  if (id.size() <= kLongestId && id.find_first_of(std::string("/\\\0", 3)) == std::string::npos) return std::string();
  return platform::Format(Tr("The line ID names the line's files: it may not contain / or \\ and may take %d bytes "
                             "at most (a Japanese character takes 3).",
                             "測線IDはファイル名になります: / や \\ を含まず、%dバイト以内（日本語1文字は3バイト）にしてください。"),
                          static_cast<int>(kLongestId));
}

int CSurveyLine::ShowDispersionCurves(const std::string& modeSwitch, const std::string& fileName) {
  const std::string path = platform::JoinPath(m_csFolder, fileName);
  std::string error;
  if (fileName.empty() || g_PickDataSet.ReadPickFile(path, &error) < 1) {
    platform::AfxMessageBox(Tr("No dispersion curve data !", "分散曲線のデータがありません！"));
    return 0;
  }
  if (g_PickDataSet.ShotCount() > CPickDataSet::kSharedShots) {
    platform::AfxMessageBox(platform::Format("The number of phase velocity curves is larger than %d !",
                                             CPickDataSet::kSharedShots));
    return 0;
  }
  // Without a free name, a negative index becomes 0, so the shared block gets the number of a real
  // line.
  if (m_csLineName.empty()) m_iLine = std::max(m_iLine, 0);
  const int newlyMapped = g_PickDataSet.MapSharedBlock();
  if (g_PickDataSet.IsSharedBlockMapped() == 1) {
    g_PickDataSet.PublishToSharedBlock(m_iLine, m_csFolder);
    // The length is written only by the call that newly maps the block; later calls leave the
    // value in it alone.
    if (newlyMapped == 1 && m_pProcedure) g_PickDataSet.SetSharedParameter(0, m_pProcedure->m_fLength);
  }
  CMarlock95View* view = g_pAcquisition ? g_pAcquisition->m_pView : nullptr;
  RunProcedureAnalysis(m_Analysis.showStoredCurves2D, view, modeSwitch,
                       Tr("The dispersion program", "分散曲線プログラム"));
  return 1;
}

int CSurveyLine::ShowVelocityModel(const std::string& fileName) {
  const std::string path = platform::JoinPath(m_csFolder, fileName);
  if (m_csLineName.empty()) m_iLine = std::max(m_iLine, 0);
  // One word per value: a path with blanks stays one argument.
  const std::vector<std::string> args = {"-0", "-100", "-20", "-10", "-1", "-" + path,
                                         platform::Format("-%d", m_iType), platform::Format("-%d", m_iLine)};
  // Mapped once and then kept, so later calls only rewrite the folder.
  if (!m_PlottingBlock.IsMapped()) m_PlottingBlock.MapSharedMemory(kQuintarBlockName, kQuintarBlockSize);
  if (m_PlottingBlock.IsMapped()) {
    // Cut to one byte less than the block, which leaves room for the closing zero.
    const std::string text = m_csFolder.substr(0, std::min(m_csFolder.size(), kQuintarBlockSize - 1)) + '\0';
    m_PlottingBlock.Write(0, text.data(), text.size());
  }
  CMarlock95View* view = g_pAcquisition ? g_pAcquisition->m_pView : nullptr;
  RunProcedureAnalysis(m_Analysis.showVelocityModel, view, args,
                       Tr("The plotting program", "作図プログラム"));
  return 1;
}
