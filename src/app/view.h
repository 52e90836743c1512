#pragma once
// The one view of the program. It carries nearly all commands: its command
// handlers live in the folders of their subsystems (display/, picking/,
// processing/, ...), each registering its commands in RegisterCommands.
#include <string>

#include "platform/command.h"
#include "platform/window.h"

class CMarlock95Doc;
class CMainFrame;

class CMarlock95View : public platform::ViewClient {
 public:
  explicit CMarlock95View(CMarlock95Doc* doc);
  ~CMarlock95View() override;
  CMarlock95View(const CMarlock95View&) = delete;
  CMarlock95View& operator=(const CMarlock95View&) = delete;

  CMarlock95Doc* GetDocument() const { return m_pDocument; }
  void SetFrame(CMainFrame* frame) { m_pFrame = frame; }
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

 private:
  void RegisterCommands();
  void StopAndClose(int ask, bool frameAsks);

  CMarlock95Doc* m_pDocument;
  CMainFrame* m_pFrame = nullptr;
  bool m_bSettingsSaved = false;
};
