#pragma once
// What the readers of the text and the XML file lists share: the file read
// whole with a bound on its size, the messages of a list that names no file
// and of entries beyond the 2000 files a group holds, and a damaged line
// quoted in a message.
#include <string>

// A file list is a few hundred kilobytes; anything beyond this is no list.
inline constexpr long long kLargestListFile = 64LL << 20;

// Reads the list file whole; false with the reason (for the message) when
// it cannot be read or is larger than any list.
bool ReadListFileBytes(const std::string& path, std::string& bytes, std::string& problem);
// The reason given for a list without any file entry.
const char* NoFileInListText();
// "A file list holds at most 2000 files: the last %d entries ... were not read."
void ReportListEntriesLeftOut(const std::string& path, int leftOut);
// A line of a file as a message shows it: printable ASCII and UTF-8 text
// kept, other bytes as '?', cut after 60 characters.
std::string QuotedListLine(const std::string& line);
