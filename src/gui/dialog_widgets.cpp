// The widgets of a dialog's controls (see the header).
#include "gui/dialog_widgets.h"

#include <algorithm>

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "gui/dialog_layout.h"
#include "gui/qt_canvas.h"
#include "gui/qt_strings.h"

namespace gui {

// Only the pair "\r\n" is replaced; a lone "\n" or "\r" passes through. PushControl compares a
// widget's text with this result, so an edit that already shows the model's text is not set again.
QString TextForWidget(const std::string& text) {
  QString s = ToQt(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// Expects line ends of "\n" alone: a "\r\n" already in the text would come out as "\r\r\n". A
// single-line text is converted without touching its line ends.
std::string TextFromWidget(const QString& text, bool multiline) {
  if (!multiline) return FromQt(text);
  QString s = text;
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQt(s);
}

QString StaticText(const std::string& text) {
  const QString s = TextForWidget(text);
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    // The mark is skipped and the character after it is copied unseen, so "&File" gives "File" and
    // "A && B" gives "A & B". An "&" at the very end marks nothing and stays.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
    }
    out += s[i];
  }
  return out;
}

CustomPane::CustomPane(int id, std::function<void(int, platform::Canvas&)> draw,
                       std::function<void(int, platform::Point)> click, QWidget* parent)
    : QWidget(parent), m_id(id), m_draw(std::move(draw)), m_click(std::move(click)) {}

void CustomPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_click) return QWidget::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  // The handler gets logical units with y growing upwards from the pane's top edge, so a click
  // inside the pane has a y of zero or less.
  m_click(m_id, platform::Point{platform::DeviceToLogical(at.x(), logicalDpiX()),
                                -platform::DeviceToLogical(at.y(), logicalDpiY())});
}

void CustomPane::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before the dialog draws; without a draw
  // function the pane is plain white.
  image.fill(Qt::white);
  if (m_draw) {
    QtCanvas canvas(image, logicalDpiX(), logicalDpiY());
    m_draw(m_id, canvas);
  }
  QPainter p(this);
  p.drawImage(0, 0, image);
}

BoxEdit::BoxEdit(Use use, int chars, QWidget* parent) : QLineEdit(parent), m_use(use), m_chars(chars) {
  // A box of a character or two (a digit of a number entered digit by
  // digit) shows it in its middle.
  if (m_chars > 0 && m_chars <= 2) setAlignment(Qt::AlignCenter);
}

QSize BoxEdit::sizeHint() const {
  QSize s = QLineEdit::sizeHint();
  const QFontMetrics fm = fontMetrics();
  // A read-only cell or a unit shows its text as it is; an editable cell
  // has room for a number, or for the characters it is made for.
  if (m_use == kUnit || (m_use == kCell && isReadOnly())) s.setWidth(std::max(24, fm.horizontalAdvance(text()) + 12));
  else if (m_use == kCell && m_chars > 0)
    s.setWidth(std::max(28, fm.horizontalAdvance(QString(m_chars, QLatin1Char('0'))) + 16));
  else if (m_use == kCell) s.setWidth(std::max(kCellWidth, fm.horizontalAdvance(QStringLiteral("-00000.000")) + 12));
  return s;
}

// A cell or unit may not be squeezed below its hint, which would cut its text. As the hint depends
// on the text, PushControl calls updateGeometry when that changes.
QSize BoxEdit::minimumSizeHint() const { return m_use == kField ? QLineEdit::minimumSizeHint() : sizeHint(); }

FittedScroll::FittedScroll(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FittedScroll::Fit(QSize content, int height) {
  const bool scrolls = height < content.height();
  // The bar's width is added to the hint because the horizontal bar is off and content under the
  // vertical one could not be reached. Content 300 by 500 at height 200 asks for 300 plus the bar
  // by 200; at height 600 it asks for 300 by 500.
  const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 : 0;
  m_hint = QSize(content.width() + bar, std::min(height, content.height()));
  setMinimumWidth(m_hint.width());
  setFixedHeight(m_hint.height());
  updateGeometry();
}

void FrameGroupBox::SetFramed(bool framed, const QString& title) {
  const QString text = framed ? title : QString();
  // Set before the early return, so a new title shows even when the framing stays the same.
  if (this->title() != text) setTitle(text);
  if (m_framed == framed) return;
  m_framed = framed;
  update();
}

void FrameGroupBox::paintEvent(QPaintEvent* event) {
  if (m_framed) QGroupBox::paintEvent(event);
}

void ShowGroupFrame(QGroupBox* box, bool framed, const QString& title) {
  // FrameGroupBox has no Q_OBJECT, so qobject_cast cannot pick it out.
  if (auto* frame = dynamic_cast<FrameGroupBox*>(box)) frame->SetFramed(framed, title);
  else if (box->title() != title) box->setTitle(title);
}

}  // namespace gui
