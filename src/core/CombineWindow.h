#pragma once
// The window of a combine ("Combine Agencies", "Combine Jurisdictions", ...):
// the ID of the record to move and of the record to keep, typed as digits
// only, each shown in its frame as it is typed; Proceed combines them and
// the window stays open for the next. A subsystem gives the texts, the
// lines of an ID and the combine itself.
#include "platform/ui/Form.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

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

    enum class Arrangement {
        Stacked, // each prompt and box above the other, its frame beside it, the buttons in a column at the right
        Across, // the prompts and boxes in one row, the frames below, the buttons under them at the right
    };
    enum class EnterKey { Nothing, Proceeds, Cancels };
    struct Texts {
        QString caption, sourcePrompt, destinationPrompt, sourceFrame, destinationFrame, sourceFrameName, destinationFrameName,
            cancelName;
    };
    struct Design {
        Arrangement arrangement = Arrangement::Across;
        int lines = 6; // in each frame
        int lineWidth = 220;
        bool elideLines = false; // a long line shortened with "...", whole in its tool tip
        EnterKey enter = EnterKey::Nothing;
        bool controlKeysBeep = false; // the clipboard keys too, not only printable ones
        bool emptiedBoxClears = true; // else an emptied box keeps its lines
        bool reshowOnLeave = false; // a box's lines are read again when the focus leaves it
        QSize smallest; // the designed size, also the smallest (empty: what the layout needs)
        bool bottomLeft = false; // at the screen's bottom left when first shown
    };

protected:
    CombineWindow(const QString& name, const Texts& texts, const Design& design);

    // The lines shown for the ID as typed (no more than the frame's).
    virtual QStringList linesOf(const QString& idText) = 0;
    // Runs the combine with its messages; true when it was done (the boxes
    // and lines are then emptied for the next).
    virtual bool combine(const QString& sourceText, const QString& destinationText) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void showLines(QLineEdit* box, const QList<QLabel*>& lines);

    Design design_;
    bool placed_ = false;
};

} // namespace core
