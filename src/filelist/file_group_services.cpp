// The file-group services of the waveform readers (see the header): the
// group keeps no file records yet, so nothing is entered.
#include "filelist/file_group_services.h"

#include "filelist/file_group.h"

bool FileGroupServicesAvailable() { return false; }

int FileGroupAddDownholeDepthFile(CFileGroup& group, const std::string& name, float position, float value1,
                                  float value2, int value3) {
  return -1;
}

void FileGroupApplyHeaderPositions(CFileGroup& group, int fileTypeEntry) {}
