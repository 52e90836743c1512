#pragma once
// The view's window, for the command helpers that sit below the view's
// declaration (the progress texts drawn on the view) and for the commands
// that keep their state in objects of their own and so need not include the
// view's class. Defined with the view (app/command_view_host.cpp).
class CMarlock95View;
namespace platform {
class ViewHost;
}

// Null without a view or before its window.
platform::ViewHost* CommandViewHost(const CMarlock95View* view);
// Repaints the view (nothing without one).
void RepaintCommandView(CMarlock95View* view);
