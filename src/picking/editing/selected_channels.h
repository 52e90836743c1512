#pragma once
// Commands over the files of the list find the channels the user selected
// by channel number: a trace shown is the trace of its channel in every
// file, wherever the screen shows it (sorted, or after traces were
// deleted), never the trace at the same place of each file.
#include <set>
#include <string>
#include <vector>

class CHeader;

// The channel number of trace i of the record shown: its file's channel
// (the file kept with the record), else its header's.
int ShownChannel(int i);
// The channel numbers of the traces selected among the first `shown`
// traces of the record shown.
std::set<int> SelectedChannels(int shown);
// The channel number of each of the n traces of a file of the list as
// read into headers: the file's own numbers (SEG-2 or 8-header) where the
// file tells them, else the headers'.
std::vector<int> FileTraceChannels(const std::string& path, int type, const CHeader* headers, int n);
