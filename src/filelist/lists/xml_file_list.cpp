/*
 * Turns a file group into an XML list and back. Writing builds the document in UTF-8, encodes it
 * as CP932 and passes the bytes to WriteListFile. Reading converts the file to UTF-8, parses it
 * and collects the values in local copies; the group and this object take them over only after the
 * numbers, ranges and file names have been checked, so a refused list leaves both lists and
 * settings as they were. File names are stored relative to the list's folder and resolved against
 * it again when read.
 */
#include "filelist/lists/xml_file_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/globals.h"
#include "core/store/trace_store.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/lists/list_text_encoding.h"
#include "filelist/lists/xml_elements.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "filelist/lists/list_file_writer.h"
#include "filelist/lists/list_reading.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace xml_file_list_detail {

// Entry k must name the member that ProcessingMember returns for k. The positions matter to the
// writer as well: 0 is always written, 1 to 7 for downhole processing, and 8 and 9 are the two
// counts that Read checks against their limits.
const char* const kProcessingNames[10] = {"processing_mode",
                                          "n_source_component",
                                          "i_downhole_mode",
                                          "b_file_include_opposite_shots",
                                          "i_monitor_channel_left",
                                          "i_monitor_channel_Right",
                                          "i_monitor_channel_PWave",
                                          "bAnalyzePWaveTogether",
                                          "n_receiver",
                                          "n_souurce"};

// k must be 0 to 9. The pointer leads into g itself, so Read can use it both to fetch the present
// value and to store the new one.
int* ProcessingMember(CFileGroup& g, int k) {
  int* members[10] = {&g.processing_mode,
                      &g.n_source_component,
                      &g.i_downhole_mode,
                      &g.b_file_include_opposite_shots,
                      &g.i_monitor_channel_left,
                      &g.i_monitor_channel_Right,
                      &g.i_monitor_channel_PWave,
                      &g.bAnalyzePWaveTogether,
                      &g.n_receiver,
                      &g.n_souurce};
  return members[k];
}

// "%f" prints six decimals, so 0.5 is written as "0.500000" and anything smaller than a millionth
// is lost.
std::string Number(float v) { return platform::Format("%f", static_cast<double>(v)); }
std::string Number(int v) { return platform::Format("%d", v); }

// Whole text of an element, without the line breaks and blanks a hand-made
// list may put around it.
std::string WholeText(const pugi::xml_node& n) { return platform::Trim(ElementValue(n)); }

// The list's folder as an absolute path.
std::string AbsoluteFolderOf(const std::string& path) {
  return std::filesystem::path(NormalizedAbsolutePath(path)).parent_path().string();
}

// The text of a list file as UTF-8: by its byte-order mark, else by the
// character set it declares, else UTF-8 when it is valid UTF-8 and CP932
// otherwise (lists written by Windows programs).
bool LoadListText(const std::string& path, std::string& utf8, std::string& problem) {
  std::string bytes;
  if (!ReadListFileBytes(path, bytes, problem)) return false;
  return CXmlFileList::TextOfBytes(std::move(bytes), utf8, problem);
}

}  // namespace xml_file_list_detail

// Works on bytes alone, without touching a file. It takes them by value so that text that is
// already UTF-8 can be swapped into utf8 instead of copied.
bool CXmlFileList::TextOfBytes(std::string bytes, std::string& utf8, std::string& problem) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    utf8 = bytes.substr(3);
    return true;
  }
  if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    std::size_t bad = 0;
    // The two bytes of the mark are cut off before the conversion; FF FE stands for little-endian,
    // FE FF for big-endian.
    if (ConvertToUtf8(std::string_view(bytes).substr(2), bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE", utf8, &bad))
      return true;
    problem = Tr("The file list is not valid UTF-16 text.", "ファイルリストの文字コードが正しくありません。");
    return false;
  }
  std::string charset;
  if (bytes.compare(0, 5, "<?xml") == 0) {
    const std::size_t end = bytes.find("?>");
    // A declaration that is not closed gives an empty head, and the text is then treated as
    // declaring no character set.
    const std::string head = bytes.substr(0, end == std::string::npos ? 0 : end);
    const std::size_t at = head.find("encoding");
    if (at != std::string::npos) {
      const std::size_t q = head.find_first_of("'\"", at);
      // The closing quote must be of the same kind as the opening one. For encoding='Shift_JIS' q
      // and e are the two apostrophes, and the e - q - 1 = 9 characters between them are the name.
      const std::size_t e = q == std::string::npos ? q : head.find(head[q], q + 1);
      if (e != std::string::npos) charset = head.substr(q + 1, e - q - 1);
    }
  }
  if (charset.empty() || platform::EqualsNoCase(charset, "UTF-8")) {
    if (platform::IsValidUtf8(bytes)) {
      utf8.swap(bytes);
      return true;
    }
    // Text that declares UTF-8 and is not valid UTF-8 is refused rather than guessed at; only text
    // that declares nothing goes on to CP932.
    if (!charset.empty()) {
      problem = Tr("The file list declares UTF-8 but holds other text.", "ファイルリストの文字コードが正しくありません。");
      return false;
    }
    charset = "CP932";
  }
  std::size_t bad = 0;
  if (ConvertToUtf8(bytes, charset, utf8, &bad)) return true;
  problem = platform::Format("%s (%s, byte %zu)",
                             Tr("The file list holds text that is not valid in its character set",
                                "ファイルリストに文字コードとして正しくない文字があります"),
                             charset.c_str(), bad);
  return false;
}

namespace xml_file_list_detail {

// The limit itself passes, on either side of zero; NaN and the infinities do not.
bool SaneNumber(float v) { return std::isfinite(v) && std::fabs(v) <= 1.0e7f; }

// The name of an entry in a message: its file name, else its id.
std::string EntryName(int k, const CGroupFileRecord& r) {
  // Entries are counted from 1 in messages, while k counts from 0.
  return r.bHasFileName == 1 ? platform::Format("file %d: %s", k + 1, r.file_name.c_str())
                             : platform::Format("file %d (id %d)", k + 1, r.id);
}

// The entries of a list's file_list element from index startIndex on, each
// from the group's older record at its index (without its name and type:
// an entry without a file_name element is named from the naming table,
// never by the older record's name). Returns the entries beyond the list's
// capacity, which are left out.
int ReadFileEntries(pugi::xml_node fileList, const CFileGroup& g, int startIndex, std::vector<CGroupFileRecord>& records,
                    CXmlNumbers& numbers) {
  int leftOut = 0;
  for (pugi::xml_node f = fileList.child("file"); f; f = f.next_sibling("file")) {
    // Entries left out do not add to records, so once the capacity is reached all further ones are
    // counted. With room for 2000 files and a start at 1998, five entries give two records and a
    // result of 3.
    const int index = startIndex + static_cast<int>(records.size());
    if (index >= CFileGroup::kMaxFiles) {
      ++leftOut;
      continue;
    }
    CGroupFileRecord r;
    // Elements that the entry lacks keep the values of the record it replaces; without such a
    // record they keep the defaults of CGroupFileRecord.
    if (const CGroupFileRecord* old = g.FindRecord(index)) r = *old;
    r.bHasFileName = 0;
    r.file_name.clear();
    r.bHasFileType = 0;
    // Numbers the entry within this list, not within the group, and is cleared afterwards so that
    // a bad number further on is not blamed on this file.
    numbers.SetContext(platform::Format("file %d", static_cast<int>(records.size()) + 1));
    CXmlFileList::ReadFileEntry(f, &r, &numbers);
    numbers.SetContext({});
    records.push_back(r);
  }
  return leftOut;
}

// Takes an element of the survey line's record (its name, id, menu,
// procedure step and the files of its results) into line; false for any
// other element.
bool ReadLineElement(pugi::xml_node n, const std::string& name, const std::string& value, CXmlFileList& line,
                     CXmlNumbers& numbers) {
  // The two names are cut to their first word, while the file paths below keep their whole text,
  // since a path may hold blanks.
  if (name == "line_name") {
    line.line_name = FirstWord(value);
  } else if (name == "line_id") {
    // A bad number does not stop the reading here: it is remembered in numbers, and Read refuses
    // the list after its loop over the elements.
    numbers.Read(value, line.line_id, name);
  } else if (name == "kvd_menu") {
    numbers.Read(value, line.kvd_menu, name);
  } else if (name == "procedure_step") {
    numbers.Read(value, line.procedure_step, name);
  } else if (name == "kvd_menu_name") {
    line.kvd_menu_name = FirstWord(value);
  } else if (name == "datafile") {
    line.datafile = WholeText(n);
    line.bHasDatafile = 1;
  } else if (name == "resultfile") {
    line.resultfile = WholeText(n);
    line.bHasResultfile = 1;
  } else if (name == "quintar") {
    line.quintar = WholeText(n);
    line.bHasQuintar = 1;
  } else {
    return false;
  }
  return true;
}

// What is wrong with the entries read (empty when nothing is): a file type
// or auxiliary count out of range, a position that is no number, an empty
// name, or a file the list (before startIndex, or among the entries) names
// twice. A file that is missing now stays in the list and is reported when
// it is read, so one lost record does not shut the user out of the others;
// a file found beside the list (a list moved together with its files from
// another machine) is named so.
std::string CheckFileEntries(const CFileGroup& g, int startIndex, const std::string& listFolder,
                             std::vector<CGroupFileRecord>& records) {
  std::set<std::string> named;
  // Only the files before startIndex count as taken, because the new records replace those from
  // there on. The smaller bound keeps a startIndex past the end of the group from reaching records
  // it does not have.
  for (int i = 0; i < std::min(startIndex, g.nFiles); ++i)
    if (const CGroupFileRecord* r = g.FindRecord(i); r && r->bHasFileName == 1)
      named.insert(NormalizedAbsolutePath(g.ResolveFilePath(i)));
  for (std::size_t k = 0; k < records.size(); ++k) {
    CGroupFileRecord& r = records[k];
    const std::string entry = EntryName(static_cast<int>(k), r);
    // The file type serves as an index into arrays of kFileTypes elements, so kFileTypes itself is
    // already out of range. The auxiliary count below may equal its limit.
    if (r.bHasFileType == 1 && (r.file_type < 0 || r.file_type >= CFileGroup::kFileTypes))
      return platform::Format("%s: file_type = %d", entry.c_str(), r.file_type);
    if (r.number_of_auxiliary < 0 || r.number_of_auxiliary > kLimitMaxTraces)
      return platform::Format("%s: number_of_auxiliary = %d", entry.c_str(), r.number_of_auxiliary);
    if (!SaneNumber(r.shot_distance) || !SaneNumber(r.first_receiver) || !SaneNumber(r.receiver_interval))
      return platform::Format("%s: %s", entry.c_str(),
                              Tr("a position is not a number of metres", "位置の値が正しくありません"));
    // An entry without a name gets it from the naming table later, so there is no path to look for
    // or compare yet.
    if (r.bHasFileName != 1) continue;
    if (r.file_name.empty()) return platform::Format("%s: %s", entry.c_str(), Tr("empty file name", "ファイル名が空です"));
    const std::string name = NormalizeRecordName(r.file_name);
    std::string full = NormalizedAbsolutePath(IsAbsoluteRecordName(name) ? name : platform::JoinPath(listFolder, name));
    if (!platform::FileExists(full)) {
      // A list moved together with its files from another machine: the
      // file beside the list.
      const std::string beside = NormalizedAbsolutePath(platform::JoinPath(listFolder, GetFileNamePart(name)));
      if (platform::FileExists(beside)) {
        // Changes the caller's record: the bare name resolves to the file beside the list when the
        // records are stored against the same folder. When no file is there either, the name stays
        // as the list gave it.
        r.file_name = GetFileNamePart(name);
        full = beside;
      }
    }
    // insert reports false for a path already in the set. The test comes after the search beside
    // the list, so two entries that end at the same file there are caught as well.
    if (!named.insert(full).second)
      return platform::Format("%s: %s", entry.c_str(),
                              Tr("the file is listed twice", "同じファイルが2回登録されています"));
  }
  return {};
}

// A downhole list is analysed whole, every depth at once: the files its
// entries name that are not there (at most ten, then how many more), one a
// line; empty when every one is there.
std::string MissingEntryFiles(const std::vector<CGroupFileRecord>& records, const std::string& listFolder) {
  // Expects the records as CheckFileEntries leaves them: run before it, a moved list would have
  // files reported missing that lie beside it.
  std::string text;
  int missing = 0;
  for (const CGroupFileRecord& r : records) {
    if (r.bHasFileName != 1) continue;
    const std::string name = NormalizeRecordName(r.file_name);
    const std::string full = IsAbsoluteRecordName(name) ? name : platform::JoinPath(listFolder, name);
    if (platform::FileExists(full)) continue;
    // Counting goes on past ten so that the rest can be given as a number: 13 missing files show
    // ten paths and "(and 3 more)".
    if (++missing <= 10) text += "\n" + full;
  }
  if (missing > 10) text += platform::Format(Tr("\n(and %d more)", "\n（ほか %d 個）"), missing - 10);
  if (missing == 0) return {};
  return Tr("Its waveform files are not in their places:", "波形ファイルが見つかりません:") + text;
}

}  // namespace xml_file_list_detail

CXmlFileList::CXmlFileList() = default;

// A null kvdMenuName becomes an empty string, because a std::string must not be built from a null
// pointer.
CXmlFileList::CXmlFileList(const std::string& lineName, int lineId, int kvdMenu, const char* kvdMenuName,
                           int procedureStep)
    : line_name(lineName), line_id(lineId), kvd_menu(kvdMenu), kvd_menu_name(kvdMenuName ? kvdMenuName : ""),
      procedure_step(procedureStep) {}

// The name and the type are written only when their flags are set, so a reader can tell a missing
// one from an empty one. A null record writes nothing.
void CXmlFileList::WriteFileEntry(pugi::xml_node& file, const CGroupFileRecord* r) {
  using xml_file_list_detail::Number;
  if (!r) return;
  if (r->bHasFileName == 1) AppendPlainElement(file, "file_name", r->file_name);
  AppendPlainElement(file, "id", Number(r->id));
  if (r->bHasFileType == 1) AppendPlainElement(file, "file_type", Number(r->file_type));
  AppendPlainElement(file, "shot_distance", Number(r->shot_distance));
  AppendPlainElement(file, "first_receiver", Number(r->first_receiver));
  AppendPlainElement(file, "receiver_interval", Number(r->receiver_interval));
  AppendPlainElement(file, "number_of_auxiliary", Number(r->number_of_auxiliary));
  AppendIntElement(file, "i_source_component", r->i_source_component);
}

// Takes the elements in whatever order they come, passes over unknown ones and leaves the fields
// of absent ones alone. A number that cannot be read also leaves its field alone, so a caller that
// must notice passes numbers and checks Refused() afterwards.
void CXmlFileList::ReadFileEntry(const pugi::xml_node& file, CGroupFileRecord* r, CXmlNumbers* numbers) {
  if (!r) return;
  for (pugi::xml_node n = file.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name();
    const std::string text = ElementValue(n);
    if (name == "file_name") {
      r->file_name = xml_file_list_detail::WholeText(n);
      r->bHasFileName = 1;
    } else if (name == "id") {
      ScanInt(text, r->id, numbers, name);
    } else if (name == "file_type") {
      ScanInt(text, r->file_type, numbers, name);
      r->bHasFileType = 1;
    } else if (name == "number_of_auxiliary") {
      ScanInt(text, r->number_of_auxiliary, numbers, name);
    } else if (name == "first_receiver") {
      ScanFloat(text, r->first_receiver, numbers, name);
    } else if (name == "receiver_interval") {
      ScanFloat(text, r->receiver_interval, numbers, name);
    } else if (name == "shot_distance") {
      ScanFloat(text, r->shot_distance, numbers, name);
    }
  }
  // Searches the children again from the first one. Here the first of several equal elements
  // counts, whereas in the loop above the last one does.
  ReadIntElement(file.first_child(), "i_source_component", &r->i_source_component, numbers);
}

// Returns 1 when the list was saved, and 0 for a null group, without a message, or for a failed
// write, with the reason in m_csProblem. Building the document completes names in the group, and
// those stay even when the write fails.
int CXmlFileList::Write(CFileGroup* group, const std::string& path, CMarlock95Doc* doc,
                        CXmlListDownholeItems* downhole) {
  m_csProblem.clear();
  if (!group) return 0;
  const std::string bytes = Encoded(Document(*group, path, doc, downhole));
  std::string error;
  if (!WriteListFile(path, bytes, &error)) {
    m_csProblem = error;
    platform::AfxMessageBox(platform::Format("%s\n\n%s", Tr("The file list cannot be saved.", "ファイルリストを保存できません。"),
                                             error.c_str()));
    return 0;
  }
  return 1;
}

std::string CXmlFileList::Encoded(const std::string& document) {
  // The declaration is put in front as text because Document saves without one. ConvertToUtf8 maps
  // the name Shift_JIS to CP932, so the list is read back with the character set it was written
  // in.
  return "<?xml version='1.0' encoding='Shift_JIS'?>\r\n" + Utf8ToCp932ForXml(document);
}

// Returns the line element as UTF-8 without a declaration. It takes the group by non-const
// reference because records without a name are given one here.
std::string CXmlFileList::Document(CFileGroup& g, const std::string& path, CMarlock95Doc* doc,
                                   CXmlListDownholeItems* downhole) {
  namespace d = xml_file_list_detail;
  using d::Number;
  pugi::xml_document xml;
  pugi::xml_node line = xml.append_child("line");
  AppendIntElement(line, "processing_mode", g.processing_mode);
  if (g.processing_mode == kDownholeProcessing)
    for (int k = 1; k < 8; ++k) AppendIntElement(line, d::kProcessingNames[k], *d::ProcessingMember(g, k));
  // The counts and the components are written only once traces were loaded or the geometry built;
  // until then the list leaves them out, and reading it keeps the reader's own values.
  if (g.bTracesLoaded == 1 || g.bGeometryBuilt == 1) {
    AppendIntElement(line, "n_receiver", g.n_receiver);
    AppendIntElement(line, "n_souurce", g.n_souurce);
    const std::string names[1] = {"channel"};
    for (int j = 0; j < std::min(g.n_receiver, CFileGroup::kMaxReceivers); ++j) {
      const int code = g.receiverComponents[static_cast<std::size_t>(j)];
      // Channels without a positive code are left out. When a list that names components replaces
      // the one in memory, Read first sets all codes to 0, so the gaps come back as 0.
      if (code <= 0) continue;
      // The channel attribute is the index j, counted from 0.
      const int values[1] = {j};
      AppendIntElementWithIntAttributes(line, "component", code, 1, names, values);
    }
  }
  const int row = std::clamp(g.iCurrentFileType, 0, CFileGroup::kFileTypes - 1);
  AppendPlainElement(line, "line_name", line_name);
  AppendPlainElement(line, "line_id", Number(line_id));
  AppendPlainElement(line, "kvd_menu", Number(kvd_menu));
  AppendPlainElement(line, "kvd_menu_name", kvd_menu_name);
  AppendPlainElement(line, "procedure_step", Number(procedure_step));
  // Must come before the two apply_ elements: Read stores those under the file type it has met so
  // far, so in the other order they would go to the type that was current before.
  AppendPlainElement(line, "file_type", Number(g.iCurrentFileType));
  AppendPlainElement(line, "apply_source_position", Number(g.apply_source_position[row]));
  AppendPlainElement(line, "apply_receiver_position", Number(g.apply_receiver_position[row]));
  if (bHasDatafile == 1) AppendPlainElement(line, "datafile", datafile);
  if (bHasResultfile == 1) AppendPlainElement(line, "resultfile", resultfile);
  if (bHasQuintar == 1) AppendPlainElement(line, "quintar", quintar);

  // Every record is named in the list; the group keeps the completed names.
  const std::string listFolder = d::AbsoluteFolderOf(path);
  pugi::xml_node list = line.append_child("file_list");
  for (int i = 0; i < g.nFiles; ++i) {
    CGroupFileRecord& r = g.Record(i);
    // r refers to the group's record, so the name made here and the current file type stay with it
    // after the list is written.
    if (r.bHasFileName != 1) {
      r.file_name = g.MakeFileName(i);
      r.bHasFileName = 1;
      r.bHasFileType = 1;
      r.file_type = g.iCurrentFileType;
    }
    // A copy, so that the name relative to the list's folder goes into the document while the
    // group keeps its own.
    CGroupFileRecord stored = r;
    stored.file_name = RelativeToFolder(NormalizedAbsolutePath(g.ResolveFilePath(i)), listFolder);
    pugi::xml_node file = list.append_child("file");
    WriteFileEntry(file, &stored);
  }
  CMamArrayGeometry array;
  if (GetDocumentMamArray(doc, array)) WriteMamGeometry(line, array);
  // Called last and only for downhole processing; Read likewise passes the element on only in that
  // mode.
  if (g.processing_mode == kDownholeProcessing && downhole) downhole->WriteXml(line);

  std::ostringstream body;
  // format_raw adds no indentation or line breaks, so the only ones between elements are the
  // newline nodes appended with them. UTF-8 is what Encoded expects as its input.
  xml.save(body, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return body.str();
}

// Returns the number of files the group holds afterwards, or -1 when the list was refused. Up to
// the point where the list is found sound, each return leaves the group, the document's array and
// this object's line data unchanged; steps that alter them belong after it.
int CXmlFileList::Read(CFileGroup* group, const std::string& path, CMarlock95Doc* doc, int startIndex, int bSetTitle,
                       CXmlListDownholeItems* downhole) {
  namespace d = xml_file_list_detail;
  m_csProblem.clear();
  if (!group) return -1;
  CFileGroup& g = *group;
  // Each refusal leaves its reason in m_csProblem, also when m_bQuietRefusal suppresses the
  // message, so a quiet caller can still show it.
  auto refuse = [&](const std::string& why) {
    m_csProblem = why;
    if (!m_bQuietRefusal)
      platform::AfxMessageBox(platform::Format("%s\n\n%s\n%s", Tr("The file list was not read.", "ファイルリストを読み込みませんでした。"),
                                               path.c_str(), why.c_str()));
    return -1;
  };
  std::string text, problem;
  if (!d::LoadListText(path, text, problem)) return refuse(problem);
  pugi::xml_document xml;
  // The text is UTF-8 by now although its declaration may still say Shift_JIS, so the encoding is
  // given explicitly.
  const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                        pugi::encoding_utf8);
  // The offset counts bytes of the converted text, which differ from those of the file when it
  // held CP932 or UTF-16.
  if (!parsed)
    return refuse(platform::Format("%s: %s (%s %td)", Tr("Malformed XML", "XML の書式の誤り"), parsed.description(),
                                   Tr("at byte", "位置"), parsed.offset));
  const pugi::xml_node root = xml.document_element();
  if (!root) return refuse(Tr("The file holds no root element.", "ルート要素がありません。"));
  // The name of the root element is not tested; a file_list child is what makes the document a
  // list.
  if (!root.child("file_list"))
    return refuse(platform::Format("%s (<%s>)",
                                   Tr("The file is no file list: it holds no file_list element",
                                      "ファイルリストではありません（file_list 要素がありません）"),
                                   root.name()));
  startIndex = std::clamp(startIndex, 0, CFileGroup::kMaxFiles);

  // Everything is read into a copy first, every number whole: one that is
  // not refuses the list, naming its element and text.
  CXmlNumbers numbers;
  // An empty optional means that the list does not have the element, and the group's member is
  // then left alone.
  std::optional<int> processing[10];
  for (int k = 0; k < 10; ++k) {
    // Starts from the present value, so an element with blank text counts as given but changes
    // nothing.
    int v = *d::ProcessingMember(g, k);
    if (ReadIntElement(root.first_child(), d::kProcessingNames[k], &v, &numbers)) processing[k] = v;
  }
  if (numbers.Refused()) return refuse(numbers.Refusal());
  // A count may equal kMaxReceivers; the component channel further down is an index and must stay
  // below it.
  if (processing[8] && (*processing[8] < 0 || *processing[8] > CFileGroup::kMaxReceivers))
    return refuse(platform::Format("n_receiver = %d", *processing[8]));
  if (processing[9] && (*processing[9] < 0 || *processing[9] > CFileGroup::kMaxSources))
    return refuse(platform::Format("n_souurce = %d", *processing[9]));
  std::vector<std::pair<int, int>> components;
  for (pugi::xml_node c = root.child("component"); c; c = c.next_sibling("component")) {
    std::string names[1];
    int values[1] = {0};
    // The first attribute is taken as the channel whatever its name; a component without
    // attributes is passed over.
    if (ReadIntAttributes(c, names, values, 1, &numbers) < 1) continue;
    int code = 0;
    ScanInt(ElementValue(c), code, &numbers, "component");
    if (numbers.Refused()) return refuse(numbers.Refusal());
    if (values[0] < 0 || values[0] >= CFileGroup::kMaxReceivers)
      return refuse(platform::Format("component channel = %d", values[0]));
    components.emplace_back(values[0], code);
  }
  // Starts as a copy of this object, so elements that the list lacks, and the settings for
  // reading, keep their values when line is assigned back.
  CXmlFileList line = *this;
  int fileType = g.iCurrentFileType;
  int applySource[CFileGroup::kFileTypes], applyReceiver[CFileGroup::kFileTypes];
  std::copy(std::begin(g.apply_source_position), std::end(g.apply_source_position), applySource);
  std::copy(std::begin(g.apply_receiver_position), std::end(g.apply_receiver_position), applyReceiver);
  std::vector<CGroupFileRecord> records;
  int leftOut = 0;  // entries beyond the list's capacity
  CMamArrayGeometry array;
  bool arrayRead = false;
  std::string arrayWarning;
  pugi::xml_node downholeElement;
  // The mode the list gives decides before the group's own, since the group has not been changed
  // yet.
  const bool downholeMode = processing[0].value_or(g.processing_mode) == kDownholeProcessing;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name();
    const std::string value = ElementValue(n);
    if (d::ReadLineElement(n, name, value, line, numbers)) continue;
    if (name == "file_type") {
      int v = fileType;
      // Checked at once instead of after the loop, because the apply_ branches below use fileType
      // as an index. When the text gives no number, v still equals fileType and the assignment
      // changes nothing.
      if (ScanInt(value, v, &numbers, name) && (v < 0 || v >= CFileGroup::kFileTypes))
        return refuse(platform::Format("file_type = %d", v));
      fileType = v;
    } else if (name == "apply_source_position") {
      ScanInt(value, applySource[fileType], &numbers, name);
    } else if (name == "apply_receiver_position") {
      ScanInt(value, applyReceiver[fileType], &numbers, name);
    } else if (name == "file_list") {
      // Several file_list elements add up: each continues at the index the records have reached.
      leftOut += d::ReadFileEntries(n, g, startIndex, records, numbers);
    } else if (name == "mam_geometry" && doc) {
      // The first element starts from the document's array, or from the defaults when there is
      // none, so values it does not give are kept. A further element builds on what the first one
      // read.
      if (!arrayRead && !GetDocumentMamArray(doc, array)) array = CMamArrayGeometry();
      if (!ReadMamGeometry(n, array, &problem, &arrayWarning)) return refuse(problem);
      arrayRead = true;
    } else if (name == "downhole_seismic") {
      // Only the handle is kept; the items are read after the group has taken over the list. It
      // stays valid as long as xml exists.
      downholeElement = n;
    }
  }

  // Catches the bad numbers met in the loop above, before the records holding the untouched older
  // values are checked or stored.
  if (numbers.Refused()) return refuse(numbers.Refusal());
  // A list without entries is accepted unless m_bRequireFiles is set. Entries left out with none
  // read means that startIndex was already at the capacity.
  if (records.empty() && (leftOut > 0 || m_bRequireFiles)) {
    if (leftOut > 0) {
      ReportListEntriesLeftOut(path, leftOut);
      m_csProblem = NoFileInListText();
      return -1;
    }
    return refuse(NoFileInListText());
  }

  // Each entry names a file once.
  const std::string listFolder = d::AbsoluteFolderOf(path);
  // Besides checking, this corrects the names of files found beside the list, so it has to run
  // before the search for missing files and before the records are stored.
  if (const std::string entryProblem = d::CheckFileEntries(g, startIndex, listFolder, records); !entryProblem.empty())
    return refuse(entryProblem);
  if (downholeMode && m_bRequireFiles)
    if (const std::string missing = d::MissingEntryFiles(records, listFolder); !missing.empty()) return refuse(missing);

  // The list is sound: it replaces what the group and this record held.
  for (int k = 0; k < 10; ++k)
    if (processing[k]) *d::ProcessingMember(g, k) = *processing[k];
  // A list that replaces the list in memory brings all its components:
  // none of the list before stays.
  if (startIndex == 0 && !components.empty())
    std::fill(g.receiverComponents.begin(), g.receiverComponents.end(), 0);
  // When files are appended, channels the list does not name keep their codes; of two components
  // for one channel the later one counts.
  for (const auto& [col, code] : components) g.receiverComponents[static_cast<std::size_t>(col)] = code;
  if (!components.empty()) ++g.nComponentsGiven;
  // The assignment takes over all of line, its problem text included, so this object's own text is
  // put aside and set back.
  const std::string problemKept = m_csProblem;
  *this = line;
  m_csProblem = problemKept;
  g.iCurrentFileType = fileType;
  std::copy(applySource, applySource + CFileGroup::kFileTypes, g.apply_source_position);
  std::copy(applyReceiver, applyReceiver + CFileGroup::kFileTypes, g.apply_receiver_position);
  // Names are relative to the list's folder: a new list makes it the
  // group's folder; files appended from another folder keep their full paths.
  g.StoreRecordsFromFolder(records, listFolder, startIndex);
  if (leftOut > 0) ReportListEntriesLeftOut(path, leftOut);
  // Stored only now, so a list refused for its entries does not change the document's array.
  // nArraysGiven counts the lists that brought one, as nComponentsGiven does for components.
  if (arrayRead) {
    SetDocumentMamArray(doc, array);
    ++g.nArraysGiven;
  }
  // A doubtful array does not refuse the list; the warning waits until the list has been accepted.
  if (!arrayWarning.empty()) platform::AfxMessageBox(arrayWarning);
  if (downholeElement && downholeMode && downhole) downhole->ReadXml(downholeElement.first_child());
  // Needs the records stored above, since the title joins the paths of the first and the last
  // file. The test on nFiles keeps the index nFiles - 1 from becoming -1.
  if (bSetTitle == 1 && g.nFiles > 0)
    parameter.cs_data_title = platform::Format("%s-%s", g.GetFilePath(0).c_str(), g.GetFilePath(g.nFiles - 1).c_str());
  return g.nFiles;
}
