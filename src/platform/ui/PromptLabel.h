#pragma once
// The label before a control: one line of plain text. Its size hints come
// from one measure of its text, where QLabel measures it three times for
// the two hints; any other use (word wrap, rich text, tabs, a buddy, a
// frame, margins, a picture) measures as QLabel does. It is a QLabel to the
// meta system (no meta object of its own): accessibility finds its
// interface at once by that name, where a name of its own is first looked
// for and missed at every label.
#include <QLabel>

namespace ui {

class PromptLabel : public QLabel {
public:
    explicit PromptLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool onePlainLine() const;
    // The size of the text as it stands (measured again when the text or
    // font changed).
    QSize measured() const;

    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable QSize measured_;
};

} // namespace ui
