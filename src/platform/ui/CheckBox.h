#pragma once
// A check box whose size hint is taken once a run for each text, font and
// style: the boxes of a window made again ask what the first ones asked,
// where QCheckBox measures its text at every box. A box with an icon or a
// style sheet asks QCheckBox each time. It is a QCheckBox to the meta system
// (no meta object of its own).
#include <QCheckBox>

namespace ui {

class CheckBox : public QCheckBox {
public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace ui
