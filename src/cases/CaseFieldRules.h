#pragma once
// The case window's boxes as the person works in them: what each takes from
// the keyboard, what getting the focus does (a zero for an empty number, the
// next file number for a new case), and the check or rule that runs when it
// is left (dates, whole numbers, the docket warning, the totals, the client
// box, the file number, the combos). A check is skipped once Cancel is
// being pressed; the totals and the client box are not.
#include "cases/CaseBalances.h"
#include "cases/CaseValidation.h"
#include "cases/FileNumbers.h"

#include <QObject>

#include <functional>

class QWidget;

namespace cases {

struct CaseBoxes;

class CaseFieldRules : public QObject {
public:
    // The boxes, and what the rules ask of the window.
    struct Parts {
        const CaseBoxes* boxes = nullptr; // the window's own
        std::function<bool()> cancelPressed;
        std::function<int()> caseId;
        std::function<bool()> addMode;
        std::function<bool()> editing; // the case is locked and claimed here
        std::function<bool()> useFileNumber;
        std::function<void(BalanceKind)> totalLeft;
        std::function<void()> updateCompletionCodeLock;
        std::function<void(QWidget*)> focusOn; // its tab brought forward
    };

    explicit CaseFieldRules(Parts parts);

    // The texts of the boxes the checks read.
    CaseEntry entry() const;
    // Writes back what a check changed (an empty number became "0").
    void takeBack(const CaseEntry& e);
    // The box of a field.
    QWidget* box(CaseField field) const;
    // One box's check; a refusal puts the focus where the check says.
    bool check(CaseField field);
    // The focus to a field's box (its tab brought forward).
    void focusOn(CaseField field);

    // A new case's next file number, when file numbers are in use and it has none.
    void assignFileNumber();
    // The number this window took last, and from which counter: the one a
    // Cancel may give back (a number typed by hand was taken from none).
    const TakenFileNumber& takenFileNumber() const { return taken_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void boxLeft(CaseField field);

    Parts p_;
    const CaseBoxes& c_;
    TakenFileNumber taken_;
};

} // namespace cases
