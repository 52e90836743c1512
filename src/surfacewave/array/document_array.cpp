/*
 * Ties the document's one microtremor array to the commands and to the geometry display. Looking
 * the array up through a view gives null until CreateDocumentMamArray has made it, and a command
 * that may stop can take a copy first and hand it back. The two display hooks look the array up
 * again at each call, so they hold no pointer that a restore could leave stale.
 */
#include "surfacewave/array/document_array.h"

#include <algorithm>
#include <memory>

#include "app/document.h"
#include "app/view.h"
#include "display/display_commands_hooks.h"
#include "display/plots/geometry_plot.h"
#include "surfacewave/array/mam_array.h"

CMamArray& CMarlock95Doc::MamArray() {
  if (!pMamArray) pMamArray = std::make_unique<CMamArray>();
  return *pMamArray;
}

CMamArray* DocumentMamArray(const CMarlock95View& view) {
  const CMarlock95Doc* doc = view.GetDocument();
  return doc ? doc->pMamArray.get() : nullptr;
}

CMamArray* CreateDocumentMamArray(CMarlock95View* view) {
  CMarlock95Doc* doc = view ? view->GetDocument() : nullptr;
  return doc ? &doc->MamArray() : nullptr;
}

std::unique_ptr<CMamArray> KeepDocumentMamArray(const CMarlock95View* view) {
  const CMamArray* a = view ? DocumentMamArray(*view) : nullptr;
  return a ? std::make_unique<CMamArray>(*a) : nullptr;
}

void RestoreDocumentMamArray(CMarlock95View* view, std::unique_ptr<CMamArray> kept) {
  // The array held until now is destroyed here, so pointers taken from DocumentMamArray earlier
  // end with it.
  if (CMarlock95Doc* doc = view ? view->GetDocument() : nullptr) doc->pMamArray = std::move(kept);
}

void BindDocumentMamArray(CMarlock95View& view) {
  SetArrayGeometryShown(view, 0);
  g_DisplayCommandHooks.holdsArrayGeometry = [](const CMarlock95View& shown) {
    return shown.bArrayGeometry == 1 && DocumentMamArray(shown) != nullptr;
  };
  g_DisplayCommandHooks.arrayGeometry = [](const CMarlock95View& shown, CArrayGeometry& geometry) {
    const CMamArray* a = DocumentMamArray(shown);
    if (!a || a->m_receivers.empty()) return false;
    geometry.stations = a->m_receivers.data();
    // nReceiver can exceed the stored coordinates, as after ResetChannelUse sets it to the slot
    // count, so the smaller number counts.
    geometry.count = std::min(a->nReceiver, static_cast<int>(a->m_receivers.size()));
    geometry.firstStation = a->iStartChannel;
    geometry.useFlags = a->m_use.data();
    geometry.useFlagCount = a->Slots();
    return true;
  };
}

void SetArrayGeometryShown(CMarlock95View& view, int shown) { view.bArrayGeometry = shown; }
