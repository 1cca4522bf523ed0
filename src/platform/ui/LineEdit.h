#pragma once
// A line box whose size hints are taken once a run for each font, style,
// frame and margins: the boxes of a window made again ask what the first
// ones asked, where QLineEdit measures its font at every box. A box with
// actions, a clear button or a style sheet asks QLineEdit each
// time. It is a QLineEdit to the meta system (no meta object of its own).
#include <QLineEdit>

namespace ui {

class LineEdit : public QLineEdit {
public:
    explicit LineEdit(QWidget* parent = nullptr);
    LineEdit(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize kept(bool minimum) const;
};

} // namespace ui
