#pragma once
// The document's microtremor array: made by the first command that needs
// it (or by a file list that carries an array geometry) and kept until the
// program ends. The XML file list stores and restores it, and the geometry
// display draws it, through the bindings made here.
class CMamArray;
class CMarlock95View;

// The array, or null while none was made.
CMamArray* DocumentMamArray();
// The array, made on first use.
CMamArray& CreateDocumentMamArray();
// Lets the array go (a new session starts without one).
void ReleaseDocumentMamArray();

// Binds the file list's array access and the geometry display to the
// document's array (the view's array flag starts at 0).
void BindDocumentMamArray(CMarlock95View& view);
// Sets the view's array flag (bArrayGeometry), which lets the geometry
// display draw the array.
void SetArrayGeometryShown(CMarlock95View& view, int shown);
