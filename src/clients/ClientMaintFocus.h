#pragma once
// Where the focus is in the client window: the Tab order by the controls'
// tab indexes, the tab index of the control that had it last (given back
// when the window is activated again), the page brought forward for a
// control on a page, and the bold headings of the grid that has it.
#include <QObject>

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class QTabWidget;

namespace clients {

class ClientMaintFocus : public QObject {
public:
    // The window's controls as the focus sees them.
    struct Parts {
        QWidget* window = nullptr;
        std::map<int, QWidget*> tabIndexes; // a control may hold two indexes
        std::vector<QWidget*> keepLastIndex; // taking the focus, these keep the index recorded last
        std::vector<std::pair<QWidget*, int>> onPages; // the page a control brings forward
        QTabWidget* pages = nullptr;
        QWidget* lastInTabOrder = nullptr;
        QWidget* clickFocusOnly = nullptr;
        QWidget* firstName = nullptr; // takes the focus when its control cannot
        QWidget* OkButton = nullptr;
        QWidget* CancelButton = nullptr;
    };

    // A control of `tabIndexes` may be null while its page waits to be made
    // (see controlMade).
    explicit ClientMaintFocus(Parts parts);

    // A control of a page made since: it takes its tab index, its place in
    // the Tab order and brings its page forward; `keepsLastIndex`: taking
    // the focus, it keeps the index recorded last.
    void controlMade(int tabIndex, QWidget* control, int page, bool keepsLastIndex = false);
    // The controls of a page made since, each as controlMade (the Tab order
    // set once).
    struct Made {
        int tabIndex;
        QWidget* control;
        bool keepsLastIndex = false;
    };
    void controlsMade(int page, std::initializer_list<Made> made);

    // Back to the control that had the focus last, its page brought forward;
    // a control that cannot take it now gives it to the first name.
    void RestoreFocus();

    int LastFocusTabIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTabOrder();
    void recordFocus(QWidget* control);
    void showPage(int page);

    Parts c_;
};

} // namespace clients
