#include "gui/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <vector>

#include "gui/keep_clear.h"
#include "gui/qt_strings.h"
#include "platform/dialog.h"
#include "platform/types.h"

namespace gui {

namespace {

struct Answer {
  QMessageBox::StandardButton button;
  int result;
};

// The button's caption in the program's language (the toolkit's own are
// English).
QString Caption(int result) {
  switch (result) {
    case platform::IDCANCEL: return ToQt(platform::StandardMessage("Cancel", "キャンセル"));
    case platform::IDYES: return ToQt(platform::StandardMessage("&Yes", "はい(&Y)"));
    case platform::IDNO: return ToQt(platform::StandardMessage("&No", "いいえ(&N)"));
    case platform::IDABORT: return ToQt(platform::StandardMessage("&Abort", "中止(&A)"));
    case platform::IDRETRY: return ToQt(platform::StandardMessage("&Retry", "再試行(&R)"));
    case platform::IDIGNORE: return ToQt(platform::StandardMessage("&Ignore", "無視(&I)"));
    default: return ToQt(platform::StandardMessage("OK", "OK"));
  }
}

std::vector<Answer> AnswersOf(unsigned style) {
  using B = QMessageBox;
  switch (style & 0xFu) {
    case platform::MB_OKCANCEL: return {{B::Ok, platform::IDOK}, {B::Cancel, platform::IDCANCEL}};
    case platform::MB_ABORTRETRYIGNORE:
      return {{B::Abort, platform::IDABORT}, {B::Retry, platform::IDRETRY}, {B::Ignore, platform::IDIGNORE}};
    case platform::MB_YESNOCANCEL:
      return {{B::Yes, platform::IDYES}, {B::No, platform::IDNO}, {B::Cancel, platform::IDCANCEL}};
    case platform::MB_YESNO: return {{B::Yes, platform::IDYES}, {B::No, platform::IDNO}};
    case platform::MB_RETRYCANCEL: return {{B::Retry, platform::IDRETRY}, {B::Cancel, platform::IDCANCEL}};
    default: return {{B::Ok, platform::IDOK}};
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & 0xF0u) {
    case platform::MB_ICONERROR: return QMessageBox::Critical;
    case platform::MB_ICONQUESTION: return QMessageBox::Question;
    case platform::MB_ICONWARNING: return QMessageBox::Warning;
    case platform::MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A box placed, once the toolkit has centred it, where the key panel (which
// stays above it) does not hide it.
class PlacedMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    KeepClearOfStayingWindows(*this);
  }
};

// Room of the title bar besides its text: the window manager's icon and
// buttons, and its margins.
constexpr int kTitleBarRoom = 140;

// A short message in a box of a long title: the box is as wide as its
// title, so the title bar shows it whole.
void WidenToTitle(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid || caption.isEmpty()) return;
  const int width = QFontMetrics(box.font()).horizontalAdvance(caption) + kTitleBarRoom;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

}  // namespace

int ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, unsigned style) {
  const std::vector<Answer> answers = AnswersOf(style);
  PlacedMessageBox box(IconOf(style), ToQt(caption), ToQt(text), QMessageBox::NoButton, parent);
  box.setObjectName("messageBox");
  MarkKeepsClear(box);
  box.setTextFormat(Qt::PlainText);
  WidenToTitle(box, ToQt(caption));
  std::vector<QPushButton*> buttons;
  for (const Answer& a : answers) {
    buttons.push_back(box.addButton(a.button));
    buttons.back()->setText(Caption(a.result));
  }
  // The default button: the first, or the second with MB_DEFBUTTON2.
  std::size_t def = (style & 0xF00u) == platform::MB_DEFBUTTON2 ? 1 : (style & 0xF00u) == 0x200u ? 2 : 0;
  if (def >= buttons.size()) def = 0;
  box.setDefaultButton(buttons[def]);
  // Esc answers Cancel when there is one; a plain OK box closes with OK.
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i].result == platform::IDCANCEL || answers.size() == 1) box.setEscapeButton(buttons[i]);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (clicked == buttons[i]) return answers[i].result;
  }
  if (answers.size() == 1) return answers[0].result;
  for (const Answer& a : answers) {
    if (a.result == platform::IDCANCEL) return a.result;
  }
  return answers.back().result;  // No, or Ignore
}

}  // namespace gui
