#pragma once
// The program's list of recent files (File menu), for the commands that read
// or write a file outside the document's open and save. Puts the file (as a
// full path) at the top of the list; nothing happens before the application
// object exists. Defined with the application object (assembly/application.cpp).
#include <string>

void AddToRecentFileList(const std::string& path);
