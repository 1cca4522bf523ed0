#include "platform/ui/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {
// The width a label asks for: enough for a short name, never the whole text.
constexpr int kPreferredChars = 24;
} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    return {fontMetrics().averageCharWidth() * 4, full.height()};
}

QSize ElidedLabel::sizeHint() const
{
    const QSize full = QLabel::sizeHint();
    return {std::min(full.width(), fontMetrics().averageCharWidth() * kPreferredChars), full.height()};
}

bool ElidedLabel::event(QEvent* e)
{
    // the tool tip shows the whole text whenever it is cut
    if (e->type() == QEvent::ToolTip) {
        const int room = contentsRect().width();
        setToolTip(fontMetrics().horizontalAdvance(text()) > room ? text() : QString());
    }
    return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace ui
