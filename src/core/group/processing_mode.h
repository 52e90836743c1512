#pragma once
// The file list's processing mode (`processing_mode` of the group, stored in
// the XML file list as 0 or 1): general records, or downhole records whose
// files are filed by depth and shot side.
inline constexpr int kGeneralProcessing = 0;
inline constexpr int kDownholeProcessing = 1;
