#pragma once
// The shape the report criteria dialogs share: the date boxes with today's
// date (or yesterday's, or empty), their checks with the system's date
// messages (when a box is left, and again at Proceed), Proceed and Cancel.
// Proceed with valid entries closes the dialog, which on its way out hands
// its whole request to the report window; Cancel, Esc and the close box
// leave the report window untouched. Proceed and Cancel take no focus from
// a box when clicked, so a click never runs a box's check first.
#include "core/CriteriaLayout.h"
#include "platform/ui/Form.h"
#include "reports/CriteriaRequests.h"

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace core {
class CancelPressWatch;
}

namespace reports {

class CriteriaDialog : public ui::Form, public core::ProceedAndCancel {
    Q_OBJECT
public:
    ~CriteriaDialog() override;

    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtEndDate = nullptr;

    // The checks of the two boxes: false (after the message, the focus put
    // back) for an entry that does not pass, and at once, saying nothing,
    // while Cancel is being pressed.
    virtual bool IsValidStartDate();
    virtual bool IsValidEndDate();
    // Proceed's check.
    virtual bool IsValid();
    void cmdProceed_Click();
    void cmdCancel_Click();

    // The request Proceed hands over, from what the dialog holds now.
    virtual ReportRequest request() const = 0;

    // How a dialog is laid out and checked (each dialog builds its own).
    enum class Dates { None, One, Range };
    enum class Fill { Today, Yesterday, Empty };
    struct Shape {
        Dates dates = Dates::Range;
        Fill fill = Fill::Today;
        bool checkOnLeave = true; // a box's check runs when it is left
        bool requiredDates = true; // an empty box fails
        QString startLabel = QStringLiteral("Starting Date:");
        QString endLabel = QStringLiteral("Ending Date:");
        bool cancelBeforeProceed = false; // Tab order
    };

protected:
    CriteriaDialog(const QString& name, const QString& caption, const Shape& shape);

    // The rows below the date boxes: a prompted control, or one alone.
    void addField(const QString& prompt, QWidget* control);
    void addRow(QWidget* control);
    // After the rows: the buttons, the Tab order (dates, `chain`, buttons)
    // and the smallest size.
    void finish(const std::vector<QWidget*>& chain = {});

    DateEntry startEntry() const;
    DateEntry endEntry() const;
    // The message of a start date after the end date (IsValidEndDate).
    virtual void sayStartAfterEnd();
    // What of a date box's text is read as its date (the proofing dialog
    // leaves a time of day out).
    virtual QString dateText(const QString& boxText) const { return boxText; }
    QDate dateOf(const QString& boxText) const;
    bool cancelling() const;

    void onUnload() override;

    Shape shape_;

private:
    bool checkDate(QLineEdit* box);

    QGridLayout* fields_ = nullptr;
    QBoxLayout* layout_ = nullptr;
    core::CancelPressWatch* cancelWatch_ = nullptr;
    bool cancelled_ = false;
    bool proceeded_ = false;
};

} // namespace reports
