#pragma once
// A group box whose title's share of its least size is taken once a run for
// each title, font and style: the boxes of a window made again ask what the
// first ones asked, where QGroupBox measures its title at every box (its
// contents' share is asked of its layout each time, as QGroupBox does). A
// box with a check box in its title or a style sheet asks QGroupBox each
// time. It is a QGroupBox to the meta system (no meta object of its own).
#include <QGroupBox>

namespace ui {

class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent);

    QSize minimumSizeHint() const override;
};

} // namespace ui
