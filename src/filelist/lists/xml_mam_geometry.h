#pragma once
// The microtremor array geometry that a file list of an array measurement
// carries (element "mam_geometry"), so that the array analysis can run
// again on the listed files without setting the array up anew.
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/header.h"

// What the list stores of the document's array.
struct CMamArrayGeometry {
  static constexpr int kTypes = 16;
  static const char* const kArrayNames[kTypes];

  int iGeometry = 0;      // array type, index into kArrayNames
  float ArraySize = 10.0f;
  float Angle = 0.0f;
  int nReceiver = 0;
  int nReceiver2 = 0;     // the array's second receiver count
  int iStartChannel = 0;
  int Reverse = 0;
  float SpacingForLinearArray = 1.0f;
  int bUseTraceHeaderDistanceInLinearArray = 0;
  std::vector<CHeaderXY> manualPositions;  // type 15: the receivers' x and y
  int n_no_use = 0;
  std::vector<int> useFlags;               // per trace
};

// Where the list finds the document's array: `get` fills the array and
// returns false when the document holds none; `set` makes the document hold
// the array (creating it when it has none). Unbound, the list keeps the
// array itself, so that an array read from a list is written again.
struct CMamArrayAccess {
  std::function<bool(CMamArrayGeometry&)> get;
  std::function<void(const CMamArrayGeometry&)> set;
};
extern CMamArrayAccess g_MamArrayAccess;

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
