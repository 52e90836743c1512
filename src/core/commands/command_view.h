#pragma once
// The view's window, for the command helpers that sit below the view's
// declaration (the progress texts drawn on the view). Defined with the view
// (app/command_view_host.cpp); null without a view or before its window.
class CMarlock95View;
namespace platform {
class ViewHost;
}

platform::ViewHost* CommandViewHost(const CMarlock95View* view);
