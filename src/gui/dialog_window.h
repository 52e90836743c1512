#pragma once
// The window of a dialog: a form built from the dialog's control list.
// Widgets carry the control id as their object name. The control model and
// the widgets are kept in step: the model is pushed to the widgets after
// every handler of the dialog, and the widgets are read into the model
// before every button press, change notification or key handler.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <map>

#include "platform/dialog.h"

class QLabel;
class QFormLayout;
class QHBoxLayout;

namespace gui {

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  DialogWindow(platform::CDialog& dialog, bool modal, QWidget* parent);
  ~DialogWindow() override;

  // Modal run: OnInitDialog, then the event loop of the dialog until a
  // handler ends it. Returns the dialog's result.
  int RunModal();
  // Modeless: OnInitDialog, then shows the window.
  bool ShowModeless();
  // Model -> widgets (also repaints a progress bar promptly).
  void PushModel();
  // Widgets -> model.
  void PullWidgets();
  // The dialog object lets go of its window: no more calls reach it.
  void Detach();
  bool IsDetached() const { return m_dialog == nullptr; }
  platform::CDialog* Dialog() const { return m_dialog; }

  // The widget of a control (nullptr when unknown).
  QWidget* ControlWidget(int id) const;
  // Presses a button as the user would (tests and the key handling).
  void Press(int id);

 protected:
  void reject() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  QWidget* MakeWidget(platform::Control& c, QWidget* parent);
  void Changed(int id);
  // After a handler of the dialog ran: ends the window when the dialog
  // ended, otherwise brings the widgets up to date. False when the window
  // is finished (or detached).
  bool AfterHandler();
  void ShowValidationFailure();
  void InstallKeyFilter(QWidget* w);
  void PushControl(const platform::Control& c);

  platform::CDialog* m_dialog;
  bool m_modal;
  bool m_pushing = false;
  bool m_finished = false;
  std::map<int, QWidget*> m_widgets;
  std::map<int, QLabel*> m_prompts;
  QElapsedTimer m_sinceRepaint;
};

}  // namespace gui
