#pragma once
// What the batch object offers the subsystems that come before it (filled
// by batch, frame/output_names.cpp): its rule for the name of a processed
// copy of a file, which the commands over a file list's files follow too.
#include <string>

// In prefix mode (1) the input's folder, the tag, the input's name cut
// before its extension and ".sg2" ("/data/f01.dat", "Reverse_" ->
// "/data/Reverse_f01.sg2"); in any other mode the input's path so cut, the
// tag and ".sg2". As CBatchProcessing::MakeProcessedFileName: a name without
// the extension of its type gives an empty name.
std::string MakeProcessedFileName(const std::string& path, const std::string& tag, int mode);
