#pragma once
// The microtremor array geometry that a file list of an array measurement
// carries (element "mam_geometry"), so that the array analysis can run
// again on the listed files without setting the array up anew.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/header.h"

class CMarlock95Doc;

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

// The document's array as the list stores it; false when the document holds
// none (or no document is given).
bool GetDocumentMamArray(const CMarlock95Doc* doc, CMamArrayGeometry& array);
// Makes the document hold the array (making the document's array when it has
// none); nothing without a document.
void SetDocumentMamArray(CMarlock95Doc* doc, const CMamArrayGeometry& array);

// Appends "mam_geometry" with its children to the root.
void WriteMamGeometry(pugi::xml_node& line, const CMamArrayGeometry& array);
// Reads the element's children into the array (which starts as the
// document's array, or a new one). False, with the reason, when a count in
// it is beyond what the array holds; warnings (an array name that is none of
// the known ones) go to *warning.
bool ReadMamGeometry(const pugi::xml_node& element, CMamArrayGeometry& array, std::string* problem,
                     std::string* warning);
