#pragma once
// A tab page whose costly controls (its grids) are made, and the page laid
// out, when the page is first shown or first needed. Until then the page is
// an empty widget of no size: the pages shown at once set the tabs' size, so
// a page made later must fit in it (a window's test shows every page and
// compares its size hints).
//
//   auto* page = new core::LazyPage(tabs, "Frame2", [&c](QWidget& p) { c.grdPayments = new ui::DataGrid(&p); ... });
//   page->whenMade([this] { c_.grdPayments->setColumns(...); });   // at once when made already
//   page->make();                                                    // a part that needs the grid now
#include <QWidget>

#include <functional>
#include <vector>

namespace core {

class LazyPage : public QWidget {
public:
    LazyPage(QWidget* parent, const QString& name, std::function<void(QWidget&)> makeControls);

    bool isMade() const { return made_; }
    // Makes the controls and runs the steps waiting for them (once).
    void make();
    // Runs `step` once the controls are made: now when they are.
    void whenMade(std::function<void()> step);

    // A page becoming visible is made first.
    void setVisible(bool visible) override;

private:
    std::function<void(QWidget&)> makeControls_;
    std::vector<std::function<void()>> steps_;
    bool made_ = false;
};

} // namespace core
