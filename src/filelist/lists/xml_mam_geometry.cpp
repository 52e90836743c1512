/*
 * Moves a microtremor array's geometry between the document, a plain CMamArrayGeometry and the
 * mam_geometry element of a list. For saving, GetDocumentMamArray fills the struct and
 * WriteMamGeometry turns it into XML; for loading, ReadMamGeometry fills the struct and
 * SetDocumentMamArray puts it into the document. The struct stands between the two, so parsing
 * never touches the document. Reading refuses counts that are out of range, while storing into the
 * document clamps them to its slots.
 */
#include "filelist/lists/xml_mam_geometry.h"

#include <algorithm>

#include "app/document.h"
#include "core/store/trace_store.h"
#include "filelist/lists/xml_elements.h"
#include "platform/text.h"
#include "surfacewave/array/mam_array.h"

// The position in this table is the iGeometry value, so the order must stay: 0 is TRIANGLE4 and 15
// is MANUALARRAY. No name is contained in another, which lets the reader find a name by substring
// search.
const char* const CMamArrayGeometry::kArrayNames[kTypes] = {
    "TRIANGLE4", "TRIANGLE7",     "TRIANGLE10",     "TRIANGLE13", "LSHAPE3", "LSHAPE5", "LSHAPE7",     "LSHAPE9",
    "LSHAPE11",  "LSHAPE13",      "SINGLECIRCLE9",  "DOUBLECIRCLE37", "CCA3", "CCA6", "LINEARARRAY", "MANUALARRAY"};

namespace xml_mam_geometry_detail {
// Counts an array may hold: one receiver or use flag per trace.
int Capacity() { return std::max(g_TraceStore.nMaxTraces, kDefaultMaxTraces); }
}  // namespace xml_mam_geometry_detail

// Returns false and leaves g untouched when there is no document or it holds no array.
bool GetDocumentMamArray(const CMarlock95Doc* doc, CMamArrayGeometry& g) {
  const CMamArray* a = doc ? doc->pMamArray.get() : nullptr;
  if (!a) return false;
  g.iGeometry = a->iGeometry;
  g.ArraySize = a->ArraySize;
  g.Angle = a->Angle;
  g.nReceiver = a->nReceiver;
  g.nReceiver2 = a->nLinearReceivers;
  g.iStartChannel = a->iStartChannel;
  g.Reverse = a->Reverse;
  g.SpacingForLinearArray = a->SpacingForLinearArray;
  g.bUseTraceHeaderDistanceInLinearArray = a->bUseTraceHeaderDistanceInLinearArray;
  // Sized by the receiver count, not by the stored list: receivers without a stored position get a
  // default one, surplus positions are dropped.
  g.manualPositions.assign(static_cast<std::size_t>(std::max(a->nReceiver, 0)), CHeaderXY());
  for (std::size_t k = 0; k < g.manualPositions.size() && k < a->m_receivers.size(); ++k)
    g.manualPositions[k] = a->m_receivers[k];
  g.n_no_use = a->nUnused;
  // The flags cover the start channel offset, the receivers and the unused traces: 2 unused, 10
  // receivers and start channel 1 give 13. The clamp keeps the copy below within Slots(), so m_use
  // must hold at least that many entries.
  const int flags = std::clamp(a->nUnused + a->nReceiver + a->iStartChannel, 0, a->Slots());
  g.useFlags.assign(a->m_use.begin(), a->m_use.begin() + flags);
  return true;
}

// Does nothing without a document. Counts and the shape index are clamped here because g may hold
// values beyond this array's slots.
void SetDocumentMamArray(CMarlock95Doc* doc, const CMamArrayGeometry& g) {
  if (!doc) return;
  CMamArray& a = doc->MamArray();
  a.iGeometry = std::clamp(g.iGeometry, 0, CMamArray::kShapes - 1);
  a.ArraySize = g.ArraySize;
  a.Angle = g.Angle;
  a.nReceiver = std::clamp(g.nReceiver, 0, a.Slots());
  a.nLinearReceivers = std::clamp(g.nReceiver2, 0, a.Slots());
  a.iStartChannel = std::clamp(g.iStartChannel, 0, a.Slots());
  a.Reverse = g.Reverse;
  a.SpacingForLinearArray = g.SpacingForLinearArray;
  a.bUseTraceHeaderDistanceInLinearArray = g.bUseTraceHeaderDistanceInLinearArray;
  // The list only grows; receivers beyond the given positions keep what they had, and just the
  // coordinates of the others are overwritten.
  if (a.m_receivers.size() < g.manualPositions.size()) a.m_receivers.resize(g.manualPositions.size());
  for (std::size_t k = 0; k < g.manualPositions.size(); ++k) {
    a.m_receivers[k].f_x = g.manualPositions[k].f_x;
    a.m_receivers[k].f_y = g.manualPositions[k].f_y;
  }
  // Resetting first keeps flags of the previous array from surviving in slots that g has no flag
  // for.
  std::fill(a.m_use.begin(), a.m_use.end(), 1);
  for (std::size_t k = 0; k < g.useFlags.size() && k < a.m_use.size(); ++k) a.m_use[k] = g.useFlags[k];
  a.nUnused = std::clamp(g.n_no_use, 0, a.Slots());
}

void WriteMamGeometry(pugi::xml_node& line, const CMamArrayGeometry& a) {
  pugi::xml_node mam = line.append_child("mam_geometry");
  // Clamped because it indexes the name table.
  const int type = std::clamp(a.iGeometry, 0, CMamArrayGeometry::kTypes - 1);
  AppendPlainElement(mam, "sArrayName", CMamArrayGeometry::kArrayNames[type]);
  AppendPlainElement(mam, "ArraySize", platform::Format("%f", static_cast<double>(a.ArraySize)));
  AppendPlainElement(mam, "Angle", platform::Format("%f", static_cast<double>(a.Angle)));
  // Must come before manual_array: the reader sizes its position list from the count read so far.
  AppendPlainElement(mam, "nReceiver", platform::Format("%d", a.nReceiver));
  AppendPlainElement(mam, "iStartChannel", platform::Format("%d", a.iStartChannel));
  AppendPlainElement(mam, "Reverse", platform::Format("%d", a.Reverse));
  AppendPlainElement(mam, "SpacingForLinearArray", platform::Format("%f", static_cast<double>(a.SpacingForLinearArray)));
  AppendPlainElement(mam, "bUseTraceHeaderDistanceInLinearArray",
                     platform::Format("%d", a.bUseTraceHeaderDistanceInLinearArray));
  if (type == 15) {
    pugi::xml_node manual = mam.append_child("manual_array");
    for (int k = 0; k < a.nReceiver; ++k) {
      const CHeaderXY p = k < static_cast<int>(a.manualPositions.size()) ? a.manualPositions[k] : CHeaderXY();
      pugi::xml_node xy = manual.append_child("xy_location");
      AppendPlainElement(xy, "x_location", platform::Format("%f", static_cast<double>(p.f_x)));
      AppendPlainElement(xy, "y_location", platform::Format("%f", static_cast<double>(p.f_y)));
    }
  }
  pugi::xml_node use = mam.append_child("trace_use");
  AppendPlainElement(use, "n_no_use", platform::Format("%d", a.n_no_use));
  // Same sum as in GetDocumentMamArray but not limited to the slots, so the loop can run past
  // useFlags; those entries are written as 0.
  const int flags = std::max(a.n_no_use + a.nReceiver + a.iStartChannel, 0);
  for (int k = 0; k < flags; ++k)
    AppendPlainElement(use, "use", platform::Format("%d", k < static_cast<int>(a.useFlags.size()) ? a.useFlags[k] : 0));
}

// Elements that are absent leave their member as the caller set it. An out-of-range count returns
// at once, whereas unreadable numbers are collected and refused after the loop; either way a may
// already be partly changed, so the caller must not use it after false.
bool ReadMamGeometry(const pugi::xml_node& element, CMamArrayGeometry& a, std::string* problem, std::string* warning) {
  const int capacity = xml_mam_geometry_detail::Capacity();
  auto refuse = [&](const char* what, int value) {
    if (problem) *problem = platform::Format("mam_geometry: %s = %d", what, value);
    return false;
  };
  // Every number whole: one that is not refuses the geometry, naming it.
  CXmlNumbers numbers;
  for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name();
    const std::string text = ElementValue(n);
    if (name == "iGeometry") {
      int v = a.iGeometry;
      if (ScanInt(text, v, &numbers, name)) {
        // Numeric indexes above 3 are shifted by one to fit the name table: 3 stays TRIANGLE13, 4
        // becomes 5 (LSHAPE5), 14 becomes 15 (MANUALARRAY), and 15 becomes 16 and is refused.
        if (v > 3) ++v;
        if (v < 0 || v >= CMamArrayGeometry::kTypes) return refuse("iGeometry", v);
        a.iGeometry = v;
      }
    } else if (name == "sArrayName") {
      // An unknown name is only a warning; the geometry then keeps its earlier value.
      const std::string word = FirstWord(text);
      int found = -1;
      for (int k = 0; k < CMamArrayGeometry::kTypes && found < 0; ++k)
        if (word.find(CMamArrayGeometry::kArrayNames[k]) != std::string::npos) found = k;
      if (found >= 0)
        a.iGeometry = found;
      else if (warning)
        *warning = "Warning! Array name is invalid.";
    } else if (name == "ArraySize") {
      ScanFloat(text, a.ArraySize, &numbers, name);
    } else if (name == "Angle") {
      ScanFloat(text, a.Angle, &numbers, name);
    } else if (name == "SpacingForLinearArray") {
      ScanFloat(text, a.SpacingForLinearArray, &numbers, name);
    } else if (name == "nReceiver") {
      int v = a.nReceiver;
      if (ScanInt(text, v, &numbers, name) && (v < 0 || v > capacity)) return refuse("nReceiver", v);
      // The element carries a single count, so both receiver counts take it.
      a.nReceiver = a.nReceiver2 = v;
    } else if (name == "iStartChannel") {
      int v = a.iStartChannel;
      if (ScanInt(text, v, &numbers, name) && (v < 0 || v > capacity)) return refuse("iStartChannel", v);
      a.iStartChannel = v;
    } else if (name == "Reverse") {
      ScanInt(text, a.Reverse, &numbers, name);
    } else if (name == "bUseTraceHeaderDistanceInLinearArray") {
      ScanInt(text, a.bUseTraceHeaderDistanceInLinearArray, &numbers, name);
    } else if (name == "manual_array") {
      a.manualPositions.assign(static_cast<std::size_t>(std::max(a.nReceiver, 0)), CHeaderXY());
      // The presence of positions decides the shape, overriding a name or index read earlier.
      a.iGeometry = 15;
      int k = 0;
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (std::string(c.name()) == "xy_location" && k < static_cast<int>(a.manualPositions.size())) {
          // The coordinates are taken by order, not by name: the first child element is x, the
          // second y. Text and comment nodes between them are skipped.
          pugi::xml_node x = c.first_child();
          while (x && x.type() != pugi::node_element) x = x.next_sibling();
          pugi::xml_node y = x ? x.next_sibling() : pugi::xml_node();
          while (y && y.type() != pugi::node_element) y = y.next_sibling();
          if (x) ScanFloat(ElementValue(x), a.manualPositions[k].f_x, &numbers, x.name());
          if (y) ScanFloat(ElementValue(y), a.manualPositions[k].f_y, &numbers, y.name());
        }
        // Counts every child element, so one with another name still uses up a position, which
        // stays at its default.
        ++k;
      }
    } else if (name == "trace_use") {
      int k = 0;
      for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string child = c.name();
        if (child == "n_no_use") {
          int v = a.n_no_use;
          if (ScanInt(ElementValue(c), v, &numbers, child) && (v < 0 || v > capacity)) return refuse("n_no_use", v);
          a.n_no_use = v;
        } else if (child == "use") {
          // Flags beyond the capacity are ignored rather than refused, which bounds the memory a
          // long list can claim.
          if (k < capacity) {
            if (static_cast<int>(a.useFlags.size()) <= k) a.useFlags.resize(static_cast<std::size_t>(k) + 1, 0);
            ScanInt(ElementValue(c), a.useFlags[static_cast<std::size_t>(k)], &numbers, child);
          }
          ++k;
        }
      }
    }
  }
  // Checked last, so that one pass covers all elements before the geometry is refused for an
  // unreadable number.
  if (numbers.Refused()) {
    if (problem) *problem = "mam_geometry: " + numbers.Refusal();
    return false;
  }
  return true;
}
