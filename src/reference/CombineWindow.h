#pragma once
// The combine windows ("Combine Jurisdictions", "Combine Probation
// Officers"): the ID of the record to move and of the record to keep, typed
// as digits only, each shown in its frame as it is typed; Proceed combines
// them and the window stays open for the next. One design, built twice.
#include "platform/ui/Form.h"
#include "reference/CombineRecords.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reference {

class CombineWindow : public ui::Form {
    Q_OBJECT
public:
    void ShowSource();
    void ShowDestination();
    void cmdProceed_Click();

    QLineEdit* Text1[2] = {}; // the ID to move, the destination ID
    QLabel* Label1[2] = {}; // their prompts
    QList<QLabel*> Label2; // the source frame's lines
    QList<QLabel*> Label3; // the destination frame's lines
    QPushButton* cmdProceed = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    struct Texts {
        QString caption, sourcePrompt, destinationPrompt, sourceFrame, destinationFrame, sourceFrameName, destinationFrameName,
            cancelName;
        bool enterCancels; // Enter works Cancel (else Proceed)
    };
    CombineWindow(const QString& name, CombineKind kind, const Texts& texts);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLines(QLineEdit* box, const QList<QLabel*>& lines);

    CombineKind kind_;
};

class frmCombineJurisdictions : public CombineWindow {
    Q_OBJECT
public:
    frmCombineJurisdictions();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool placed_ = false;
};

class frmCombineProbationOfficers : public CombineWindow {
    Q_OBJECT
public:
    frmCombineProbationOfficers();
};

} // namespace reference
