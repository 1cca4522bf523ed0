#pragma once
// Which of the case window's controls may be used: the read-only view, the
// rules applied at every load (administrator, sentencing types, file
// numbers, the case-type lock, the clear-officer button, the document
// button), the completion-code lock, and the focus: each control that gets
// it is remembered by its tab index, and a load gives it back.
#include <QObject>

#include <vector>

class QWidget;

namespace cases {

class frmCaseMaint;
struct CaseFacts;

class CaseControlRules : public QObject {
public:
    explicit CaseControlRules(frmCaseMaint& w);

    // The read-only view: input controls, the notes, the tabs' Add buttons
    // and the clear buttons disabled, Transfer hidden.
    void ShowCaseReadOnly();
    // The rules of a load, after the case's row and its facts were read.
    void applyLoadRules(const CaseFacts& facts, bool useFileNumber, bool hasSentencingTypes);
    // The completion code can change only while no work schedule is
    // uncompleted; a chosen code can always be cleared. Without `facts` the
    // case's schedules are read now.
    void UpdateCompletionCodeLock(const CaseFacts* facts = nullptr);
    // The focus back on the control last used (Cancel in a read-only window).
    void RestoreFieldFocus();

    // The tab page a control lies on (-1 when none).
    int pageOf(QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canTakeFocus(QWidget* control) const;

    frmCaseMaint& w_;
    std::vector<QWidget*> byTabIndex_;
};

} // namespace cases
