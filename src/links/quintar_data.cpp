/*
 * Builds the plotting program's record in memory and writes it as a binary archive.
 * AllocateSections makes the node arrays and section records, InitDefaults sets the plain values,
 * and the caller then fills in its data and calls SaveToFile. WriteQuintarData puts out the
 * version, the sections, the global values and last the section records. Counts are checked
 * against their tables before their entries are written, and a count out of range throws before
 * the file is committed.
 */
#include "links/quintar_data.h"

#include <algorithm>
#include <stdexcept>

#include "core/arrays.h"
#include "platform/files/archive.h"
#include "platform/files/file.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

using platform::CArchive;

// Negative sizes become 0. The matrix is one flat vector with nLayersAllocated values per point, a
// row length that WriteRecord relies on.
void CQuintarSectionRecord::Allocate(int points, int layers) {
  nPointsAllocated = std::max(points, 0);
  nLayersAllocated = std::max(layers, 0);
  pfNodeValues.assign(static_cast<std::size_t>(nPointsAllocated), 0.0f);
  pfMatrix.assign(static_cast<std::size_t>(nPointsAllocated) * static_cast<std::size_t>(nLayersAllocated), 1.0f);
  bAllocated = 1;
  Clear();
}

void CQuintarSectionRecord::Clear() {
  iValue = 2;
  iValueCopy = 2;
  iPairA[0] = iPairA[1] = iPairB[0] = iPairB[1] = 0;
  iValue3 = 0;
  fValue = 0.0f;
  // WriteRecord refuses any value but 0 here.
  nValueBlock = 0;
  std::fill(pfNodeValues.begin(), pfNodeValues.end(), 0.0f);
  iValue4 = 0;
  std::fill(pfMatrix.begin(), pfMatrix.end(), 1.0f);
}

CQuintarData::CQuintarData() = default;

CQuintarData::~CQuintarData() { FreeSections(); }

void CQuintarData::FreeSections() {
  // The arrays are freed with the same bounds they were allocated with, which is why these are
  // kept. Setting them to 0 afterwards makes a second call harmless.
  if (nAllocSections > 0) {
    FreeFloat3DArray(pfNodeX, 0, nAllocSections, 0, nAllocPoints, 0, nAllocLayers);
    FreeFloat3DArray(pfNodeDepth, 0, nAllocSections, 0, nAllocPoints, 0, nAllocLayers);
    FreeFloat3DArray(pfCell, 0, nAllocSections, 0, nAllocPoints, 0, nAllocLayers);
  }
  pfNodeX = pfNodeDepth = pfCell = nullptr;
  nAllocSections = nAllocPoints = nAllocLayers = 0;
  records.clear();
}

void CQuintarData::AllocateSections(int points, int layers, int sections) {
  // The old arrays go before the sizes are checked, so a refused size leaves the record empty.
  FreeSections();
  if (points < 1 || layers < 1 || sections < 1 || sections > kQuintarMaxSections)
    throw std::length_error("plot record: invalid section size");
  int error = 0;
  pfNodeX = AllocFloat3DArray(0, sections, 0, points, 0, layers, error);
  pfNodeDepth = AllocFloat3DArray(0, sections, 0, points, 0, layers, error);
  pfCell = AllocFloat3DArray(0, sections, 0, points, 0, layers, error);
  nAllocSections = sections;
  nAllocPoints = points;
  nAllocLayers = layers;
  records.resize(static_cast<std::size_t>(sections));
  for (auto& r : records) r.Allocate(points, layers);
}

// Takes node counts and stores cell counts: 25 points and 3 layers give m = 24 and k = 2. The node
// arrays, the section records and nSections are not touched, and sections from nDefault on are
// only marked as not in use.
void CQuintarData::InitDefaults(int nDefault, int points, int layers) {
  iGlobal1 = 0;
  fPlotScale = 10.0f;
  fGlobal2 = 1.0f;
  iGlobal3 = -1;
  iGlobal4 = 0;
  iGlobal5 = 1;
  iGlobal6 = 1;
  iGlobal7 = 0;
  iGlobal8 = 0;
  iGlobal9 = 1;
  bSectionInUse.fill(0);
  for (int s = 0; s < std::min(nDefault, kQuintarMaxSections); ++s) {
    sections[static_cast<std::size_t>(s)] = CQuintarSection();
    sections[static_cast<std::size_t>(s)].m = points - 1;
    sections[static_cast<std::size_t>(s)].k = layers - 1;
    bSectionInUse[static_cast<std::size_t>(s)] = 1;
  }
}

// A scale of 1:500 gives 20, and the default of 10 corresponds to 1:1000. The denominator must not
// be 0.
void CQuintarData::SetPlotScale(float denominator) { fPlotScale = 10000.0f / denominator; }

void CQuintarData::SetLevelRange(int section, float minimum, float maximum) {
  if (section < 0 || section >= kQuintarMaxSections) return;
  CQuintarSection& s = sections[static_cast<std::size_t>(section)];
  s.fValueMin = minimum;
  s.fValueMax = maximum;
  s.nLevels = 20;
  // The first level lies far below the range. Levels 1 to 19 divide the range into 18 equal steps:
  // 0.3 to 2.1 gives 0.3, 0.4 and so on up to 2.1.
  s.fLevel[0] = -10000.0f;
  for (int j = 1; j <= 19; ++j)
    s.fLevel[static_cast<std::size_t>(j)] = minimum + (maximum - minimum) / 18.0f * static_cast<float>(j - 1);
  // The top level is lowered slightly so that a value equal to the maximum lies above it. In the
  // example it becomes 2.099.
  s.fLevel[19] -= 0.001f;
  // This entry lies past nLevels, so WriteSection does not save it.
  s.fLevel[20] = 100000.0f;
}

void CQuintarData::SaveToFile(const std::string& path) {
  platform::SafeFile out;
  std::string error;
  if (!out.Begin(path, &error)) throw platform::CFileException(path, error.empty() ? "cannot be created" : error);
  CArchive ar(&out.File(), CArchive::store);
  WriteQuintarData(ar, *this);
  // The archive's buffered bytes must reach the file before the commit. An exception from the
  // writing above leaves without committing.
  ar.Flush();
  if (!out.Commit(&error)) throw platform::CFileException(path, error.empty() ? "cannot be written" : error);
}

namespace {

// Text is stored in code page 932, not in the UTF-8 used in memory.
void Text(CArchive& ar, const std::string& utf8) { ar << platform::Utf8ToCp932(utf8); }

void Check(bool ok, const char* what) {
  if (!ok) throw std::length_error(std::string("plot record: ") + what + " exceeds its table");
}

void WriteSection(CArchive& ar, CQuintarData& d, int si) {
  CQuintarSection& s = d.sections[static_cast<std::size_t>(si)];
  const int m = s.m, k = s.k;
  // Must pass before the loops below, which index the node arrays with m and k themselves.
  Check(si < d.nAllocSections && m >= 0 && k >= 0 && m <= d.nAllocPoints && k <= d.nAllocLayers, "node count");
  ar << s.bNodeValues << s.m << s.k;
  // Each node column gives its k + 1 positions first and then its k + 1 depths.
  for (int p = 0; p <= m; ++p) {
    for (int j = 0; j <= k; ++j) ar << d.pfNodeX[si][p][j];
    for (int j = 0; j <= k; ++j) ar << d.pfNodeDepth[si][p][j];
  }
  const int rows = m;
  // With bNodeValues 0 there is one value per cell, otherwise one per node: m = 24 and k = 2 give
  // 48 or 75 values.
  const int cols = s.bNodeValues == 0 ? k : k + 1;
  const int rowCount = s.bNodeValues == 0 ? rows : m + 1;
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < cols; ++c) ar << d.pfCell[si][r][c];
  ar << s.fValueMin << s.fValueMax << s.iValue1 << s.iValue2 << s.iValue3 << s.iValue4 << s.iValue5;
  Check(s.nLevels >= 0 && s.nLevels <= kQuintarLevels, "level count");
  ar << s.nLevels;
  for (int j = 0; j < s.nLevels; ++j) ar << s.fLevel[static_cast<std::size_t>(j)] << s.iLevelColor[static_cast<std::size_t>(j)];
  ar << s.iValue6 << s.iValue7 << s.iXAxisMode << s.iYAxisMode << s.fXMin << s.fXMax << s.fXStep;
  ar << s.iValue8 << s.iValue9 << s.iValue10 << s.nXGrid << s.fYMin << s.fYMax << s.fYStep << s.nYGrid;
  Text(ar, s.csXUnit1);
  Text(ar, s.csXUnit2);
  Text(ar, s.csXTitle);
  Text(ar, s.csYTitle);
  ar << s.iValue11 << s.bMarks;
  // The mark count is written only when bMarks is 1; otherwise the point count follows directly.
  if (s.bMarks == 1) {
    Check(s.nMarks >= 0 && s.nMarks <= kQuintarMarks, "mark count");
    ar << s.nMarks;
    for (int i = 0; i < s.nMarks; ++i) ar << s.marks[static_cast<std::size_t>(i)][0] << s.marks[static_cast<std::size_t>(i)][1];
  }
  Check(s.nPoints >= 0 && s.nPoints <= kQuintarPoints, "point count");
  ar << s.nPoints << s.iPointCompanion;
  for (int i = 0; i < s.nPoints; ++i)
    for (std::int32_t v : s.pointTable[static_cast<std::size_t>(i)]) ar << v;
  Check(s.nLabels >= 0 && s.nLabels <= kQuintarLabels, "label count");
  // Here the companion value comes before the count, the reverse of the other tables.
  ar << s.iLabelCompanion << s.nLabels;
  for (int i = 0; i < s.nLabels; ++i) {
    const CQuintarLabel& l = s.labels[static_cast<std::size_t>(i)];
    Text(ar, l.csText);
    ar << l.x << l.y;
  }
  Check(s.nPlotItems >= 0 && s.nPlotItems <= kQuintarPlotItems, "plot-item count");
  ar << s.nPlotItems << s.iPlotItemCompanion;
  for (int i = 0; i < s.nPlotItems; ++i) {
    // The plot items of all sections share one table with kQuintarPlotItems slots per section, so
    // item 2 of section 1 is at kQuintarPlotItems + 2.
    CQuintarPlotItem& it = d.plotItems[static_cast<std::size_t>(si * kQuintarPlotItems + i)];
    Check(it.nPoints >= 0 && it.nPoints <= kQuintarItemPoints, "plot-item point count");
    Text(ar, it.csText1);
    Text(ar, it.csText2);
    ar << it.nPoints << it.iStyle << it.iValue1 << it.iValue2 << it.fValue3;
    // Element 1 of a point goes out before element 0, unlike the polyline points further down.
    for (int p = 0; p < it.nPoints; ++p) ar << it.points[static_cast<std::size_t>(p)][1] << it.points[static_cast<std::size_t>(p)][0];
    ar << it.iWidth << it.iSize1 << it.iSize2 << it.iSize3 << it.iFlag << it.fScale1 << it.fScale2 << it.fScale3;
  }
  Check(s.nPolylines >= 0 && s.nPolylines <= kQuintarPolylines, "polyline count");
  ar << s.nPolylines << s.iPolylineCompanion;
  for (int i = 0; i < s.nPolylines; ++i) {
    const CQuintarPolyline& pl = s.polylines[static_cast<std::size_t>(i)];
    // The points are held in a container of their own size, so the count is checked against that
    // as well as the limit.
    Check(pl.nPoints >= 0 && pl.nPoints <= kQuintarPolylinePoints && static_cast<std::size_t>(pl.nPoints) <= pl.points.size(),
          "polyline point count");
    ar << pl.nPoints;
    for (std::int32_t v : pl.iValues) ar << v;
    for (int p = 0; p < pl.nPoints; ++p) ar << pl.points[static_cast<std::size_t>(p)][0] << pl.points[static_cast<std::size_t>(p)][1];
  }
  Check(s.nAnnotations >= 0 && s.nAnnotations <= kQuintarAnnotations, "annotation count");
  ar << s.nAnnotations << s.iAnnotationCompanion;
  for (int i = 0; i < s.nAnnotations; ++i) {
    const CQuintarAnnotation& a = s.annotations[static_cast<std::size_t>(i)];
    ar << a.x << a.y << a.iSize << a.iFlag;
    Text(ar, a.csText);
  }
  Text(ar, s.csTitle1);
  Text(ar, s.csTitle2);
  Text(ar, s.csTitle3);
  ar << s.iValue12 << s.bColorTable;
  // The colour table has no count in the file; the flag alone tells whether it follows.
  if (s.bColorTable == 1)
    for (const auto& row : s.colorTable)
      for (std::int32_t v : row) ar << v;
}

void WriteRecord(CArchive& ar, CQuintarSectionRecord& r, int m, int k) {
  // The record takes its size from its section, so saving changes m and k in the record.
  r.m = m;
  r.k = k;
  Check(m >= 0 && k >= 0 && m <= r.nPointsAllocated && k <= r.nLayersAllocated, "record size");
  Check(r.nValueBlock == 0, "value block");
  ar << r.iValue << r.iPairA[0] << r.iPairA[1] << r.iPairB[0] << r.iPairB[1] << r.iValue3 << r.fValue;
  ar << r.nValueBlock << r.m << r.k;
  for (int p = 0; p < m; ++p) ar << r.pfNodeValues[static_cast<std::size_t>(p)];
  ar << r.iValue4;
  // Rows are nLayersAllocated apart although only k values of each are written: with 3 allocated
  // and k = 2, row 1 starts at index 3 and index 2 is skipped.
  for (int p = 0; p < m; ++p)
    for (int j = 0; j < k; ++j)
      ar << r.pfMatrix[static_cast<std::size_t>(p) * static_cast<std::size_t>(r.nLayersAllocated) + static_cast<std::size_t>(j)];
}

}  // namespace

void WriteQuintarData(CArchive& ar, CQuintarData& d) {
  // Each section needs its own allocated record, so raising nSections alone is refused.
  Check(d.nSections >= 0 && d.nSections <= kQuintarMaxSections && d.nSections <= static_cast<int>(d.records.size()),
        "section count");
  ar << static_cast<std::int32_t>(kQuintarVersion) << d.nSections;
  for (int s = 0; s < d.nSections; ++s) WriteSection(ar, d, s);
  ar << d.iGlobal1 << d.fPlotScale << d.fGlobal2 << d.iGlobal3 << d.iGlobal4 << d.iGlobal5 << d.iGlobal6;
  // The flags of all section slots are written, not just those of the first nSections.
  for (std::int32_t v : d.bSectionInUse) ar << v;
  ar << d.iGlobal7 << d.iGlobal8 << d.iGlobal9 << d.bEnglish;
  for (int s = 0; s < d.nSections; ++s) {
    const CQuintarSection& sec = d.sections[static_cast<std::size_t>(s)];
    WriteRecord(ar, d.records[static_cast<std::size_t>(s)], sec.m, sec.k);
  }
}
