#pragma once
// Where results and logs that belong with the data go: the folder of the
// file shown. One owner, so that no writer picks a folder of its own (the
// folder of the file read before a list, the program's current folder).
#include <string>

// The folder of the file the record shown is, or was made from
// (CTraceParams::cs_data_folder): a file of a list gives its own folder,
// which may differ from the list's. With no file's record shown, the folder
// data was read from last, or the program's current folder while none was.
std::string ResultFolderOfShownFile();
