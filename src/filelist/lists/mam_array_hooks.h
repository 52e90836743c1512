#pragma once
// What the file lists ask of the surface waves' microtremor array: the
// document's array geometry that a file list of an array measurement
// carries. The surface waves fill g_MamArrayAccess when the view binds the
// document's array (surfacewave/array/document_array.cpp,
// BindDocumentMamArray); unbound, the list keeps the array itself.
#include <functional>
#include <optional>
#include <vector>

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
  std::optional<CMamArrayGeometry> kept;  // the array the list keeps while unbound
};
extern CMamArrayAccess g_MamArrayAccess;
