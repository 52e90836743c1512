#pragma once
// The one view of the program. It carries nearly all commands: its command
// handlers and the state they keep live in the folders of their subsystems.
// Each subsystem declares its part of the class in a members fragment
// (<subsystem>/view_<subsystem>_members.inc, included in the class body
// below) and defines the members in its own files; it registers its
// commands from Register<Subsystem>Commands(), called by RegisterCommands.
// The constructor, RegisterCommands and the members that reach every
// subsystem (loading, settings, options) are defined in the program's
// assembly (assembly/view.cpp, view_loading.cpp, view_settings.cpp,
// option_commands.cpp), which nothing but main.cpp and gui includes.
#include <any>
#include <string>
#include <functional>
#include <vector>

#include "acquisition/view_acquisition_types.h"
#include "app/view_core_types.h"
#include "core/state_lifetimes.h"
#include "core/header.h"
#include "core/parallel/parallel_for.h"
#include "core/store/trace_columns.h"
#include "core/trace_params.h"
#include "links/view_links_types.h"
#include "modelling/view_modelling_types.h"
#include "picking/view_picking_types.h"
#include "processing/view_processing_types.h"
#include "platform/command.h"
#include "platform/window.h"

class CMarlock95Doc;
class CMainFrame;

class CMarlock95View : public platform::ViewClient {
 public:
  // shutdown: how Shift+F5 of the acquisition screen powers the computer
  // off (none: it does not).
  explicit CMarlock95View(CMarlock95Doc* doc, SystemShutdownRunner shutdown = {}, platform::MountCheck drives = {});
  ~CMarlock95View() override;
  CMarlock95View(const CMarlock95View&) = delete;
  CMarlock95View& operator=(const CMarlock95View&) = delete;

  CMarlock95Doc* GetDocument() const { return m_pDocument; }
  // The frame around the view; it asks the view before the program ends.
  void SetFrame(CMainFrame* frame);
  CMainFrame* GetFrame() const { return m_pFrame; }

  // Window plumbing.
  void OnInitialUpdate() override;
  void OnDraw(platform::Canvas& canvas) override;
  void OnDestroy() override;
  void Invalidate();

  // Settings written when the window goes away.
  void SaveSettings();

  // Stops acquisition and closes the main window; with ask 1 asks first.
  void ExitProgram(int ask);
  void OnFileExit();
  // A text command from a peer on the message bus.
  void OnCopyData(const std::string& text);

  platform::CommandTable m_commands;
  // Threads the heavy loops of the view's commands run on (every core; a
  // test sets 1 to compare a command's result on one thread).
  int m_nParallelThreads = kEveryCore;

  // The parts of the view kept by each subsystem.
#include "app/view_core_members.inc"
#include "formats/common/view_formats_members.inc"
#include "formats/common/view_exchange_members.inc"
#include "formats/common/view_recorder_members.inc"
#include "formats/common/view_instrument_members.inc"
#include "display/view_display_members.inc"
#include "display/view_display_output_members.inc"
#include "picking/view_picking_members.inc"
#include "processing/view_processing_members.inc"
#include "surfacewave/view_surfacewave_members.inc"
#include "filelist/view_filelist_members.inc"
#include "batch/view_batch_members.inc"
#include "acquisition/view_acquisition_members.inc"
#include "downhole/view_downhole_members.inc"
#include "modelling/view_modelling_members.inc"
#include "links/view_links_members.inc"

 private:
  void RegisterCommands();
  void StopAndClose(int ask, bool frameAsks);

  CMarlock95Doc* m_pDocument;
  CMainFrame* m_pFrame = nullptr;
  bool m_bSettingsSaved = false;
};

// The threads the loops of a command of `view` run on (every core without a
// view).
inline int ViewThreads(const CMarlock95View* view) { return view ? view->m_nParallelThreads : kEveryCore; }
