#pragma once
// The XML file list: a survey's file group on disk, root element "line".
// It carries the group's processing settings, the receiver component
// codes, the file records with their geometry and the naming flags of the
// list's file type; beside them the survey-line record of acquisition (line
// name and index, procedure type, name and step, up to three result paths),
// the microtremor array geometry and, in downhole mode, the downhole items.
//
// CXmlFileList is the object that reads and writes the document and, at the
// same time, the survey-line record: a caller builds one on its stack,
// fills or reads its members and calls Write or Read.
//
// The document declares Shift_JIS and is written in CP932; a list written
// by a Windows program in CP932 (or declaring another character set) reads
// correctly. A list is written to a temporary file that replaces the old
// list only when it is complete. Record names are stored relative to the
// list's folder where the files lie below it.
//
// A list is read whole and checked before anything changes: malformed XML,
// a document without a file_list element (no file list), entries naming
// the same file twice, and counts or indexes beyond what the group holds
// are refused with a message naming the entry; the group and this record
// are then as they were. An entry without a file_name element is named
// from the naming table (it takes neither the name nor the type of the
// record it is read into). An entry whose file is missing is
// kept (reading that file reports it), and entries beyond the 2000 files a
// group holds are left out with a message that counts them.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "filelist/lists/xml_elements.h"

#include "core/group/group_file_record.h"

class CFileGroup;
class CMarlock95Doc;
class CXmlListDownholeItems;

class CXmlFileList {
 public:
  CXmlFileList();
  CXmlFileList(const std::string& lineName, int lineId, int kvdMenu, const char* kvdMenuName, int procedureStep);

  // Writes the group to path; 1 when written, 0 after a message otherwise
  // (an existing list is then left as it was). doc: the document whose
  // microtremor array is stored (none: no array); downhole may be null.
  int Write(CFileGroup* group, const std::string& path, CMarlock95Doc* doc, CXmlListDownholeItems* downhole);
  // The document Write writes to path, as UTF-8 text without its
  // declaration (the group gets the completed names as with Write), and
  // the bytes of a list file holding a document.
  std::string Document(CFileGroup& group, const std::string& path, CMarlock95Doc* doc, CXmlListDownholeItems* downhole);
  static std::string Encoded(const std::string& document);
  // The text of a list file's bytes as UTF-8: by its byte-order mark, else
  // by the character set it declares, else UTF-8 when it is valid UTF-8 and
  // CP932 otherwise (lists written by Windows programs). False with the
  // reason when the bytes are not text of that set.
  static bool TextOfBytes(std::string bytes, std::string& utf8, std::string& problem);
  // Reads the list at path into the group from record startIndex on (0
  // replaces the list, nFiles appends), into this record, the document's
  // array (when doc is given) and the downhole items (when given). Returns
  // the group's nFiles afterwards, or -1 when the list was refused.
  int Read(CFileGroup* group, const std::string& path, CMarlock95Doc* doc, int startIndex, int bSetTitle,
           CXmlListDownholeItems* downhole);

  // One "file" element: written with the record's name as given.
  static void WriteFileEntry(pugi::xml_node& file, const CGroupFileRecord* record);
  // Reads the children of a "file" element into the record; members whose
  // element is missing keep their value.
  // Every number of the entry is read whole; one that is not is
  // remembered in `numbers` (and leaves its member as it was).
  static void ReadFileEntry(const pugi::xml_node& file, CGroupFileRecord* record, CXmlNumbers* numbers = nullptr);

  std::string line_name = "line_name";
  int line_id = 0;
  int kvd_menu = 0;
  std::string kvd_menu_name;
  int procedure_step = 0;
  int bHasDatafile = 0;
  std::string datafile;
  int bHasResultfile = 0;
  std::string resultfile;
  int bHasQuintar = 0;
  std::string quintar;

  // Why the last Read or Write refused (empty after a success).
  std::string m_csProblem;
  // Read refuses a list without any file entry (the user's Open file list,
  // where an empty list would empty the list in memory); the acquisition
  // side reads the lines' lists, which may hold no record yet. It refuses
  // too a downhole list whose waveform files are not there, naming them
  // (such a list is analysed whole, every depth at once).
  bool m_bRequireFiles = false;
  // Read refuses without a message (the refusal is in m_csProblem): for a
  // scan of a folder's lists, where a file that is no list is passed by.
  bool m_bQuietRefusal = false;
};
