#pragma once
// The section record of the plotting program Quintar: up to ten
// two-dimensional profile sections (node positions, cell values in colour
// levels, axes, texts and the tables of marks, points, labels, plot items,
// polylines and annotations) and the display values that go with them. It
// is written as one archive stream in the plotting program's format; the
// tables are written only up to their counts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class CArchive;
}

inline constexpr int kQuintarVersion = 20;
inline constexpr int kQuintarMaxSections = 10;
inline constexpr int kQuintarLevels = 37;
inline constexpr int kQuintarMarks = 100;
inline constexpr int kQuintarPoints = 500;
inline constexpr int kQuintarLabels = 20;
inline constexpr int kQuintarPlotItems = 50;
inline constexpr int kQuintarPolylines = 20;
inline constexpr int kQuintarPolylinePoints = 500;
inline constexpr int kQuintarAnnotations = 100;
inline constexpr int kQuintarItemPoints = 500;
// Size of the shared block "QuintarData".
inline constexpr std::size_t kQuintarBlockSize = 2756432;
inline constexpr const char* kQuintarBlockName = "QuintarData";
inline constexpr const char* kQuintarFlatFile = "Quintar_flat_file_new.geo";

class CQuintarPlotItem {
 public:
  std::int32_t nPoints = 0;
  std::int32_t iValue1 = 0;
  std::int32_t iValue2 = 0;
  float fValue3 = 2.0f;
  std::string csText1;
  std::string csText2;
  std::vector<std::array<std::int32_t, 2>> points = std::vector<std::array<std::int32_t, 2>>(kQuintarItemPoints);
  std::int32_t iStyle = 3;
  std::int32_t iWidth = 1;
  std::int32_t iSize1 = 30;
  std::int32_t iSize2 = 150;
  std::int32_t iFlag = 0;
  float fScale1 = 50.0f;
  float fScale2 = 10.0f;
  float fScale3 = 2.0f;
  std::int32_t iSize3 = 20;
};

class CQuintarSectionRecord {
 public:
  // Allocates the per-node array and the node x layer matrix, then clears.
  void Allocate(int points, int layers);
  void Clear();

  std::int32_t bAllocated = 0;
  std::int32_t nPointsAllocated = 0, nLayersAllocated = 0;  // first count pair
  std::int32_t m = 0, k = 0;                                // second count pair (the section's)
  std::int32_t iValue = 2;
  std::int32_t iValueCopy = 2;  // kept beside the first, not written
  std::int32_t iPairA[2] = {0, 0};
  std::int32_t iPairB[2] = {0, 0};
  std::int32_t iValue3 = 0;
  float fValue = 0.0f;
  std::int32_t nValueBlock = 0;  // a value block is never produced here
  std::vector<float> pfNodeValues;
  std::int32_t iValue4 = 0;
  std::vector<float> pfMatrix;  // node x layer, row by row
};

struct CQuintarLabel {
  std::string csText;
  std::int32_t x = 0, y = 0;
};

struct CQuintarPolyline {
  std::int32_t nPoints = 0;
  std::int32_t iValues[5] = {};
  std::vector<std::array<std::int32_t, 2>> points;
};

struct CQuintarAnnotation {
  std::int32_t x = 0, y = 0;
  std::int32_t iSize = 40;
  std::int32_t iFlag = 1;
  std::string csText = "Enter the text to be plotted";
};

struct CQuintarSection {
  std::int32_t bNodeValues = 0;  // A: cells per node (1) or between nodes (0)
  std::int32_t m = 0;            // node count - 1
  std::int32_t k = 0;            // boundary count - 1
  float fValueMin = 10000.0f;
  float fValueMax = -100000.0f;
  std::int32_t iValue1 = 0, iValue2 = 0, iValue3 = -1, iValue4 = -1, iValue5 = -1;
  std::int32_t nLevels = 20;
  std::array<float, kQuintarLevels> fLevel{};
  std::array<std::int32_t, kQuintarLevels> iLevelColor{};
  std::int32_t iValue6 = 0, iValue7 = -1;
  std::int32_t iXAxisMode = 1, iYAxisMode = 1;
  float fXMin = 0.0f, fXMax = 0.0f, fXStep = 10.0f;
  std::int32_t iValue8 = 0, iValue9 = 0, iValue10 = 0;
  std::int32_t nXGrid = 0;
  float fYMin = 0.0f, fYMax = 0.0f, fYStep = 10.0f;
  std::int32_t nYGrid = 0;
  std::string csXUnit1 = "(m)", csXUnit2 = "(m)";
  std::string csXTitle = "距　離　程", csYTitle = "標　高";
  std::int32_t iValue11 = 0;
  std::int32_t bMarks = 0;
  std::int32_t nMarks = 0;
  std::vector<std::array<std::int32_t, 2>> marks = std::vector<std::array<std::int32_t, 2>>(kQuintarMarks);
  std::int32_t nPoints = 0, iPointCompanion = -1;
  std::vector<std::array<std::int32_t, 8>> pointTable = std::vector<std::array<std::int32_t, 8>>(kQuintarPoints);
  std::int32_t iLabelCompanion = -1, nLabels = 0;
  std::vector<CQuintarLabel> labels = std::vector<CQuintarLabel>(kQuintarLabels);
  std::int32_t nPlotItems = 0, iPlotItemCompanion = -1;
  std::int32_t nPolylines = 0, iPolylineCompanion = -1;
  std::vector<CQuintarPolyline> polylines = std::vector<CQuintarPolyline>(kQuintarPolylines);
  std::int32_t nAnnotations = 0, iAnnotationCompanion = -1;
  std::vector<CQuintarAnnotation> annotations = std::vector<CQuintarAnnotation>(kQuintarAnnotations);
  std::string csTitle1 = "QEL_Corporation", csTitle2 = "()", csTitle3 = "凡例";
  std::int32_t iValue12 = 0;
  std::int32_t bColorTable = 0;
  std::vector<std::array<std::int32_t, 6>> colorTable = std::vector<std::array<std::int32_t, 6>>(kQuintarLevels);
};

class CQuintarData {
 public:
  CQuintarData();
  virtual ~CQuintarData();
  CQuintarData(const CQuintarData&) = delete;
  CQuintarData& operator=(const CQuintarData&) = delete;

  // Node x, node depth and cell value arrays [0..sections][0..points][0..layers]
  // and one section record per section (allocated for points x layers).
  void AllocateSections(int points, int layers, int sections);
  void InitDefaults(int sections, int points, int layers);
  void SetPlotScale(float denominator);
  void SetLevelRange(int section, float minimum, float maximum);
  // Creates or truncates the file and writes the stream; throws
  // platform::CFileException when the file cannot be written, and
  // std::length_error when a count exceeds what was allocated.
  void SaveToFile(const std::string& path);

  // Text fields are kept in UTF-8 and written in the plotting program's
  // Japanese code page.
  std::int32_t nSections = 0;
  std::vector<CQuintarSection> sections = std::vector<CQuintarSection>(kQuintarMaxSections);
  std::vector<CQuintarPlotItem> plotItems = std::vector<CQuintarPlotItem>(kQuintarMaxSections * kQuintarPlotItems);
  std::vector<CQuintarSectionRecord> records;
  float*** pfNodeX = nullptr;
  float*** pfNodeDepth = nullptr;
  float*** pfCell = nullptr;
  int nAllocSections = 0, nAllocPoints = 0, nAllocLayers = 0;

  std::int32_t iGlobal1 = 0;
  float fPlotScale = 10.0f;
  float fGlobal2 = 1.0f;
  std::int32_t iGlobal3 = -1, iGlobal4 = 0, iGlobal5 = 1, iGlobal6 = 1;
  std::array<std::int32_t, kQuintarMaxSections> bSectionInUse{};
  std::int32_t iGlobal7 = 0, iGlobal8 = 0, iGlobal9 = 1;
  std::int32_t bEnglish = 1;

 private:
  void FreeSections();
};

// Writes the whole record as the plotting program reads it.
void WriteQuintarData(platform::CArchive& ar, CQuintarData& data);
