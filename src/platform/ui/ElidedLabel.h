#pragma once
// A label for a text of any length (a client's name, an address) that never
// widens its window: it takes the width its layout gives and shows what does
// not fit as "...", the whole text in its tool tip. text() stays the whole text.
#include <QLabel>

namespace ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* e) override;
};

} // namespace ui
