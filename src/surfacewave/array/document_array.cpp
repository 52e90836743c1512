#include "surfacewave/array/document_array.h"

#include <algorithm>
#include <memory>

#include "app/view.h"
#include "display/display_commands_hooks.h"
#include "display/plots/geometry_plot.h"
#include "filelist/lists/mam_array_hooks.h"
#include "surfacewave/array/mam_array.h"

namespace document_array_detail {

std::unique_ptr<CMamArray> g_pDocumentArray;

// What the file list keeps of the array.
bool ArrayToList(CMamArrayGeometry& g) {
  const CMamArray* a = g_pDocumentArray.get();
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
  g.manualPositions.assign(static_cast<std::size_t>(std::max(a->nReceiver, 0)), CHeaderXY());
  for (std::size_t k = 0; k < g.manualPositions.size() && k < a->m_receivers.size(); ++k)
    g.manualPositions[k] = a->m_receivers[k];
  g.n_no_use = a->nUnused;
  const int flags = std::clamp(a->nUnused + a->nReceiver + a->iStartChannel, 0, a->Slots());
  g.useFlags.assign(a->m_use.begin(), a->m_use.begin() + flags);
  return true;
}

void ListToArray(const CMamArrayGeometry& g) {
  CMamArray& a = CreateDocumentMamArray();
  a.iGeometry = std::clamp(g.iGeometry, 0, CMamArray::kShapes - 1);
  a.ArraySize = g.ArraySize;
  a.Angle = g.Angle;
  a.nReceiver = std::clamp(g.nReceiver, 0, a.Slots());
  a.nLinearReceivers = std::clamp(g.nReceiver2, 0, a.Slots());
  a.iStartChannel = std::clamp(g.iStartChannel, 0, a.Slots());
  a.Reverse = g.Reverse;
  a.SpacingForLinearArray = g.SpacingForLinearArray;
  a.bUseTraceHeaderDistanceInLinearArray = g.bUseTraceHeaderDistanceInLinearArray;
  if (a.m_receivers.size() < g.manualPositions.size()) a.m_receivers.resize(g.manualPositions.size());
  for (std::size_t k = 0; k < g.manualPositions.size(); ++k) {
    a.m_receivers[k].f_x = g.manualPositions[k].f_x;
    a.m_receivers[k].f_y = g.manualPositions[k].f_y;
  }
  std::fill(a.m_use.begin(), a.m_use.end(), 1);
  for (std::size_t k = 0; k < g.useFlags.size() && k < a.m_use.size(); ++k) a.m_use[k] = g.useFlags[k];
  a.nUnused = std::clamp(g.n_no_use, 0, a.Slots());
}

}  // namespace document_array_detail

CMamArray* DocumentMamArray() { return document_array_detail::g_pDocumentArray.get(); }

CMamArray& CreateDocumentMamArray() {
  auto& array = document_array_detail::g_pDocumentArray;
  if (!array) array = std::make_unique<CMamArray>();
  return *array;
}

void ReleaseDocumentMamArray() { document_array_detail::g_pDocumentArray.reset(); }

void BindDocumentMamArray(CMarlock95View& view) {
  g_MamArrayAccess.get = document_array_detail::ArrayToList;
  g_MamArrayAccess.set = document_array_detail::ListToArray;
  SetArrayGeometryShown(view, 0);
  g_DisplayCommandHooks.holdsArrayGeometry = [](const CMarlock95View& shown) {
    return shown.bArrayGeometry == 1 && DocumentMamArray() != nullptr;
  };
  g_DisplayCommandHooks.arrayGeometry = [](CArrayGeometry& geometry) {
    const CMamArray* a = DocumentMamArray();
    if (!a || a->m_receivers.empty()) return false;
    geometry.stations = a->m_receivers.data();
    geometry.count = std::min(a->nReceiver, static_cast<int>(a->m_receivers.size()));
    geometry.firstStation = a->iStartChannel;
    geometry.useFlags = a->m_use.data();
    geometry.useFlagCount = a->Slots();
    return true;
  };
}

void SetArrayGeometryShown(CMarlock95View& view, int shown) { view.bArrayGeometry = shown; }
