// The file list of a survey line (see the header).
#include "filelist/lists/line_list.h"

#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/output_report.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/files/shared_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/globals.h"

namespace line_list_detail {

// How long a shot's save waits for the other program's write of the list.
constexpr int kLockWaitMs = 3000;

std::string TextOf(pugi::xml_node n) {
  std::ostringstream out;
  n.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// The parts of a list, each under a key that names it whoever wrote it:
// the line's elements by their name and attributes (and their place among
// those of the same key), the file records by the file they name.
class ListParts {
 public:
  explicit ListParts(std::string listFolder) : m_folder(std::move(listFolder)) {}

  std::string RecordKey(pugi::xml_node file) const {
    const std::string name = platform::Trim(file.child_value("file_name"));
    if (name.empty()) return "id " + platform::Trim(file.child_value("id"));
    const std::string n = NormalizeRecordName(name);
    return NormalizedAbsolutePath(IsAbsoluteRecordName(n) ? n : platform::JoinPath(m_folder, n));
  }
  static std::string ElementKey(pugi::xml_node n) {
    std::string key = n.name();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      key += std::string(" ") + a.name() + "=" + a.value();
    return key;
  }
  // The children of parent under their keys (records inside a file_list).
  std::vector<std::pair<std::string, pugi::xml_node>> Children(pugi::xml_node parent, bool records) const {
    std::vector<std::pair<std::string, pugi::xml_node>> children;
    std::map<std::string, int> seen;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const std::string key = records ? RecordKey(c) : ElementKey(c);
      children.emplace_back(key + "#" + std::to_string(seen[key]++), c);
    }
    return children;
  }

  // Merges this program's children (ours, against base: null when none)
  // into the file's node. Records and the list of them are merged element
  // by element; any other part is taken whole.
  void Merge(pugi::xml_node file, pugi::xml_node ours, pugi::xml_node base, int depth) const {
    const bool records = depth == 1;
    std::map<std::string, pugi::xml_node> inFile, inBase;
    for (const auto& [key, node] : Children(file, records)) inFile[key] = node;
    if (base)
      for (const auto& [key, node] : Children(base, records)) inBase[key] = node;
    for (const auto& [key, o] : Children(ours, records)) {
      const pugi::xml_node f = Find(inFile, key), b = Find(inBase, key);
      const std::string oText = TextOf(o), bText = b ? TextOf(b) : std::string();
      if (!platform::OursChanged(&oText, b ? &bText : nullptr)) continue;
      const bool deeper = f && (depth == 1 || (depth == 0 && std::string(o.name()) == "file_list"));
      if (deeper) {
        Merge(f, o, b, depth + 1);
      } else if (f) {
        file.insert_copy_before(o, f);
        file.remove_child(f);
      } else {
        Place(file, o, depth);
      }
    }
  }

 private:
  static pugi::xml_node Find(const std::map<std::string, pugi::xml_node>& nodes, const std::string& key) {
    const auto it = nodes.find(key);
    return it == nodes.end() ? pugi::xml_node() : it->second;
  }
  // A part the file lacks: a line element before the records, a record or
  // a record's element at the end.
  static void Place(pugi::xml_node file, pugi::xml_node o, int depth) {
    const pugi::xml_node records = file.child("file_list");
    if (depth == 0 && records) file.insert_copy_before(o, records);
    else file.append_copy(o);
  }

  std::string m_folder;
};

bool ParseList(const std::string& bytes, pugi::xml_document& xml, std::string& why) {
  std::string text;
  if (!CXmlFileList::TextOfBytes(bytes, text, why)) return false;
  const pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                        pugi::encoding_utf8);
  if (!parsed) {
    why = platform::Format("%s: %s (%s %td)", Tr("Malformed XML", "XML の書式の誤り"), parsed.description(),
                           Tr("at byte", "位置"), parsed.offset);
    return false;
  }
  if (!xml.document_element().child("file_list")) {
    why = Tr("The file is no file list: it holds no file_list element",
             "ファイルリストではありません（file_list 要素がありません）");
    return false;
  }
  return true;
}

// The list as the file holds it now with this program's part merged in.
bool MergeList(const std::string& listFolder, const std::string& ours, const std::string& current,
               const std::string* base, std::string& bytes, std::string& why) {
  pugi::xml_document file, own, before;
  if (!ParseList(current, file, why) || !ParseList(ours, own, why)) return false;
  std::string ignored;
  const bool haveBase = base && ParseList(*base, before, ignored);
  ListParts(listFolder).Merge(file.document_element(), own.document_element(),
                              haveBase ? before.document_element() : pugi::xml_node(), 0);
  std::ostringstream body;
  file.save(body, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  bytes = CXmlFileList::Encoded(body.str());
  return true;
}

}  // namespace line_list_detail

std::string FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                                   CMarlock95Doc* doc, bool ownRecords) {
  namespace d = line_list_detail;
  CXmlFileList list(line.lineName, line.lineIndex, line.procedureType, line.procedureName.c_str(),
                    line.procedureStep);
  if (line.bHasPickFile == 1) {
    list.bHasDatafile = 1;
    list.datafile = line.pickFile;
  }
  const std::string ours = CXmlFileList::Encoded(list.Document(group, path, doc, nullptr));
  const std::string folder = platform::FolderOf(NormalizedAbsolutePath(path));
  const platform::SharedFileWrite written = platform::WriteSharedFile(
      path, ours, d::kLockWaitMs, ownRecords,
      [&](const std::string& current, const std::string* base, std::string& bytes, std::string& why) {
        return d::MergeList(folder, ours, current, base, bytes, why);
      });
  if (!written.written) {
    platform::AfxMessageBox(platform::Format(
        Tr("The line's list %s was not updated:\n%s", "測線のリスト %s を更新できませんでした:\n%s"), path.c_str(),
        written.why.c_str()));
    return std::string();
  }
  if (written.setAside)
    platform::AfxMessageBox(platform::Format(
        Tr("The line's list %s could not be read (%s): it was kept as it is, and the line's records are listed in %s.",
           "測線のリスト %s を読めませんでした（%s）。そのまま残し、測線の記録は %s に記録しました。"),
        path.c_str(), written.unreadable.c_str(), written.path.c_str()));
  return written.path;
}
