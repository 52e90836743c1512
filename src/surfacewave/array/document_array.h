#pragma once
// The document's microtremor array (CMarlock95Doc::MamArray, defined here):
// the XML file list stores and restores it (filelist/lists/xml_mam_geometry.h),
// and the geometry display draws it through the bindings made here.
#include <memory>

class CMamArray;
class CMarlock95View;

// The array of the view's document, or null while none was made (or the
// view has no document).
CMamArray* DocumentMamArray(const CMarlock95View& view);
// The array of the view's document, made on first use; null without a view
// or a document (the command then does nothing).
CMamArray* CreateDocumentMamArray(CMarlock95View* view);

// A copy of the view's document's array as it is (null: it has none), and
// its giving back (null: none again), for a command that changes the array
// and may stop: a stopped command leaves the array as it found it.
std::unique_ptr<CMamArray> KeepDocumentMamArray(const CMarlock95View* view);
void RestoreDocumentMamArray(CMarlock95View* view, std::unique_ptr<CMamArray> kept);

// Binds the geometry display to the document's array (the view's array
// flag starts at 0).
void BindDocumentMamArray(CMarlock95View& view);
// Sets the view's array flag (bArrayGeometry), which lets the geometry
// display draw the array.
void SetArrayGeometryShown(CMarlock95View& view, int shown);
