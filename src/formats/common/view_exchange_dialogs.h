#pragma once
// The file choosers and small messages of the exchange-format commands.
#include <optional>
#include <string>
#include <vector>

// Open and save choosers with one filter; nullopt when cancelled.
std::optional<std::string> AskExchangeOpenPath(const char* filter, const char* initialName);
std::optional<std::string> AskExchangeSavePath(const char* filter, const char* initialName);
// Several files at once; empty when cancelled.
std::vector<std::string> AskExchangeOpenPaths(const char* filter, const char* initialName);
// "The file cannot be opened." with the path.
void SayExchangeFileCannotBeOpened(const std::string& path);
