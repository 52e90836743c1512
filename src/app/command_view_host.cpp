/*
 * Forwards to the view's host and repaint, tolerating a null view.
 */
#include "app/view.h"
#include "core/commands/command_view.h"

platform::ViewHost* CommandViewHost(const CMarlock95View* view) { return view ? view->Host() : nullptr; }

void RepaintCommandView(CMarlock95View* view) {
  if (view) view->Invalidate();
}
