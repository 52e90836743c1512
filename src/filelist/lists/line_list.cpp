// The file list of a survey line (see the header).
#include "filelist/lists/line_list.h"

#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"

int FileGroupWriteLineList(CFileGroup& group, const std::string& path, const CLineListRecord& line,
                           CMarlock95Doc* doc) {
  CXmlFileList list(line.lineName, line.lineIndex, line.procedureType, line.procedureName.c_str(),
                    line.procedureStep);
  if (line.bHasPickFile == 1) {
    list.bHasDatafile = 1;
    list.datafile = line.pickFile;
  }
  return list.Write(&group, path, doc, nullptr);
}
