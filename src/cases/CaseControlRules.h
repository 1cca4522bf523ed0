#pragma once
// Which of the case window's controls may be used: the read-only view, the
// rules applied at every load (administrator, sentencing types, file
// numbers, the case-type lock, the clear-officer button, the document
// button), the completion-code lock, and the focus: each control that gets
// it is remembered by its tab index, and a load gives it back.
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace core {
class PageButtons;
}

namespace cases {

struct CaseControls;

class CaseControlRules : public QObject {
public:
    // The window, its controls, and what the rules ask of it.
    struct Parts {
        QWidget* window = nullptr;
        const CaseControls* controls = nullptr; // the window's own
        core::PageButtons* tabButtons = nullptr; // what the rules say of the controls of the pages made later
        std::function<bool()> editing; // the case is locked and claimed here
        std::function<bool()> readOnlyView;
        std::function<bool()> clientIdUnlocked; // by an administrator's Transfer
        // While a work schedule of the case is uncompleted the completion
        // code stays as it is.
        std::function<bool()> uncompletedSchedules;
    };

    explicit CaseControlRules(Parts parts);

    // The read-only view: input controls, the notes, the tabs' Add buttons
    // and the clear buttons disabled, Transfer hidden.
    void ShowCaseReadOnly();
    // What a load's rules go by, read with the case's row.
    struct Loaded {
        bool postedSchedules = false; // the case type is locked
        bool useFileNumber = false;
        bool hasSentencingTypes = false;
        bool hasProbationOfficer = false; // the case names one: it may be cleared
        bool uncompletedSchedules = false; // read with the case's facts
    };
    // The rules of a load, after the case's row was read.
    void applyLoadRules(const Loaded& loaded);
    // The completion code can change only while no work schedule is
    // uncompleted; a chosen code can always be cleared. Without
    // `uncompleted` the case's schedules are read now.
    void UpdateCompletionCodeLock(std::optional<bool> uncompleted = std::nullopt);
    // The focus back on the control last used (Cancel in a read-only window).
    void RestoreFieldFocus();

    // The tab page a control lies on (-1 when none).
    int pageOf(QWidget* control) const;
    // Brings the control's tab page forward and gives it the focus.
    void focusOn(QWidget* control);

    // Takes up the controls a page made since (its grid).
    void controlsMade();

    // The tab index of the control that had the focus last (0: none).
    int LastFocusTabIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canTakeFocus(QWidget* control) const;

    Parts p_;
    const CaseControls& c_;
    std::vector<QWidget*> byTabIndex_;
};

} // namespace cases
