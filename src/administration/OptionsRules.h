#pragma once
// The options window's enabling rules (file number, waiting list, processing
// stats, Clear When) and the seeding of the last used file number. In a
// read-only window the rules enable nothing.
#include <QObject>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace administration {

class OptionsRules : public QObject {
public:
    struct Controls {
        QCheckBox* useFileNumber;   // Check2
        QCheckBox* autoAssign;      // Check6
        QLineEdit* lastFileNumber;  // Text4
        QCheckBox* waitingList;     // Check5
        QCheckBox* trackStats;      // Check7
        QLineEdit* statDays;        // Text5
        QLineEdit* rebuildWhen;     // Text6
        QPushButton* clearWhen;     // cmdClearRebuild
    };
    OptionsRules(const Controls& controls, std::function<bool()> editable, QObject* parent);

    // The rules in the order loading runs them.
    void applyAll();
    void fileNumberRule();
    void waitingListRule();
    void statsRule();
    void clearWhenRule();
    // A click on "Auto-Assign File Number?": the rule, then the last used
    // number seeded from the cases when it is "0".
    void autoAssignClicked();
    // Clear When: the schedule is emptied (written at OK).
    void clearWhenClicked();
    bool scheduleCleared() const { return cleared_; }

private:
    void enable(QWidget* w, bool on) const;

    Controls c_;
    std::function<bool()> editable_;
    bool cleared_ = false;
};

} // namespace administration
