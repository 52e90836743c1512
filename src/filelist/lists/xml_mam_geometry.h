#pragma once
// The microtremor array geometry that a file list of an array measurement
// carries (element "mam_geometry"), so that the array analysis can run
// again on the listed files without setting the array up anew.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "filelist/lists/mam_array_hooks.h"

bool GetDocumentMamArray(CMamArrayGeometry& array);
void SetDocumentMamArray(const CMamArrayGeometry& array);

// Appends "mam_geometry" with its children to the root.
void WriteMamGeometry(pugi::xml_node& line, const CMamArrayGeometry& array);
// Reads the element's children into the array (which starts as the
// document's array, or a new one). False, with the reason, when a count in
// it is beyond what the array holds; warnings (an array name that is none of
// the known ones) go to *warning.
bool ReadMamGeometry(const pugi::xml_node& element, CMamArrayGeometry& array, std::string* problem,
                     std::string* warning);
