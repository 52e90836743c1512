#pragma once
// The widgets that show a dialog's controls beyond Qt's own: the pane the
// dialog draws itself, the edit that takes the width of its use, the scroll
// area that asks for the size it is given, and the conversion of the
// dialog's texts for the widgets.
#include <functional>
#include <string>

#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QWidget>

#include "platform/drawing/canvas.h"
#include "platform/types.h"

namespace gui {

// Window texts use "\r\n" between lines; the widgets use "\n".
QString TextForWidget(const std::string& text);
std::string TextFromWidget(const QString& text, bool multiline);
// Static texts show "&" as the mark of the next letter; Qt labels without
// a buddy would show the ampersand itself.
QString StaticText(const std::string& text);

// A group box that draws its frame and title, or (unframed) only holds its
// controls: a dialog that hides a group box hides its frame, not them.
class FrameGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  void SetFramed(bool framed, const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_framed = true;
};

// The box's frame and title shown or taken away (a box that is not a
// FrameGroupBox keeps its frame).
void ShowGroupFrame(QGroupBox* box, bool framed, const QString& title);

// A pane the dialog draws itself (through a canvas on an image, so that the
// drawing code may use exclusive-or as on the view).
class CustomPane : public QWidget {
 public:
  CustomPane(int id, std::function<void(int, platform::Canvas&)> draw, std::function<void(int, platform::Point)> click,
             QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  int m_id;
  std::function<void(int, platform::Canvas&)> m_draw;
  std::function<void(int, platform::Point)> m_click;
};

// An edit that asks for the width its use needs: a table's cell, as wide as
// a number; a unit, as wide as its text; any other, Qt's width for it.
class BoxEdit : public QLineEdit {
 public:
  enum Use { kField, kCell, kUnit };
  // chars: the characters a cell is made for (0: a number).
  BoxEdit(Use use, int chars, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  Use BoxUse() const { return m_use; }

 private:
  Use m_use;
  int m_chars;
};

// A scroll area that asks for the size it is given: its content's whole
// size, or a height that scrolls the content.
class FittedScroll : public QScrollArea {
 public:
  explicit FittedScroll(QWidget* parent);
  void Fit(QSize content, int height);
  QSize sizeHint() const override { return m_hint; }
  QSize minimumSizeHint() const override { return m_hint; }

 private:
  QSize m_hint;
};

}  // namespace gui
