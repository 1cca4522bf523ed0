/*
 * Gives both size hints of a one-line plain label from one kept measurement, and leaves a label
 * with anything more to it to QLabel's own calculation.
 */
#include "platform/ui/PromptLabel.h"

#include "platform/ui/LineSizes.h"

#include <QStyle>
#include <QTextDocument>

namespace ui {

PromptLabel::PromptLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { }

bool PromptLabel::onePlainLine() const
{
    const QString t = text();
    return !t.isEmpty() && !wordWrap() && !buddy() && indent() < 0 && margin() == 0 && frameWidth() == 0
           && contentsMargins().isNull() && pixmap().isNull() && !movie() && !t.contains(u'\n') && !t.contains(u'\t')
           && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t)));
}

QSize PromptLabel::measured() const
{
    const QString t = text();
    // Text and font are the whole key of the kept size; before the first measure measured_ is
    // invalid, so this test fails.
    if (measured_.isValid() && t == measuredText_ && font() == measuredFont_)
        return measured_;
    // Polishing may change the font, so it comes before the measure and before the font is kept as
    // part of the key.
    ensurePolished();
    // as QLabel measures a line: left-aligned within a wide box
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    measured_ = LineSizes::of(*this, flags, t);
    measuredText_ = t;
    measuredFont_ = font();
    return measured_;
}

QSize PromptLabel::sizeHint() const { return onePlainLine() ? measured() : QLabel::sizeHint(); }

QSize PromptLabel::minimumSizeHint() const
{
    return onePlainLine() ? measured() : QLabel::minimumSizeHint();
}

} // namespace ui
