#pragma once
// Where the focus is in the client window: the Tab order by the controls'
// tab indexes, the tab index of the control that had it last (given back
// when the window is activated again), the page brought forward for a
// control on a page, and the bold headings of the grid that has it.
#include <QObject>

#include <map>

namespace clients {

class frmClientMaint;

class ClientMaintFocus : public QObject {
public:
    explicit ClientMaintFocus(frmClientMaint& window);

    // Back to the control that had the focus last, its page brought forward;
    // a control that cannot take it now gives it to the first name.
    void RestoreFocus();

    int LastFocusTabIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordFocus(QWidget* control);
    std::map<int, QWidget*> tabIndexControls() const;

    frmClientMaint& w_;
};

} // namespace clients
