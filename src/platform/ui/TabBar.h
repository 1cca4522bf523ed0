#pragma once
// A tab bar whose tabs' size hints are taken once a run for each title, font,
// style, shape and place of the tab (first, last, chosen, beside the chosen):
// the tabs of a window made again ask what the first ones asked, where
// QTabBar measures each title again in every new bar. A tab with an icon or
// a button beside it, or a bar with a style sheet, asks QTabBar each time. It
// is a QTabBar to the meta system (no meta object of its own).
#include <QTabBar>

namespace ui {

class TabBar : public QTabBar {
public:
    explicit TabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
};

} // namespace ui
