#pragma once
// The window of a dialog: a form built from the dialog's control list.
// Each field is a row with its prompt on the left and its unit text (a
// short static text declared right after it) on the right. The groups and
// the rows outside groups are laid out in as many columns as it takes to
// keep the form within the screen's available height (one column while
// the form is not tall); a form that still does not fit scrolls. OK and
// Cancel stay below the form, always visible.
// Widgets carry the control id as their object name. The control model and
// the widgets are kept in step: the model is pushed to the widgets after
// every handler of the dialog, and the widgets are read into the model
// before every button press, change notification or key handler.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>
#include <vector>

#include "platform/dialog.h"

class QLabel;
class QFormLayout;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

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
  // A key typed into the dialog from outside the window (the key panel).
  void Key(int vk);
  // Number of columns of the form, and whether it scrolls.
  int ColumnCount() const { return m_columns; }
  bool Scrolls() const { return m_scroll != nullptr; }

  // The area a dialog of this parent must fit in: the available geometry of
  // the parent's screen (the primary screen without a parent).
  static QRect AvailableArea(const QWidget* parent);

 protected:
  void reject() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One piece of the form as the columns take it: a group box, or a row
  // outside the groups (its prompt, when it has one, and its field).
  struct FormPiece {
    QWidget* group = nullptr;
    QWidget* prompt = nullptr;
    QWidget* field = nullptr;
  };

  void Build();
  // Lays the pieces out in columns within the available area, with a
  // scroll area as the last resort; again before the window shows, when
  // the texts are in.
  void Arrange();
  // Keeps the window within the available area.
  void KeepOnScreen();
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
  std::vector<FormPiece> m_pieces;
  QVBoxLayout* m_outer = nullptr;
  QWidget* m_form = nullptr;                 // the columns, or the scroll area around them
  QScrollArea* m_scroll = nullptr;
  int m_columns = 1;
  QElapsedTimer m_sinceRepaint;
};

}  // namespace gui
