/*
 * Asks for a year and a case type and starts the agency hours report from them. Proceed only
 * checks the year, sets proceeded_ and unloads the window; the report itself starts in onUnload,
 * which reads the values from the controls. Closing the window in another way leaves the flag
 * false, and no report runs. Keystrokes in the year box are filtered as they arrive, and the whole
 * text is checked once more on Proceed.
 */
#include "reports/frmRptCVR004.h"

#include "core/CriteriaLayout.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyHoursReport.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

// The combo is built on this query for its columns; the constructor loads the full list from Types
// as its last step, after the minimum size is fixed.
const QString NoTypes = QStringLiteral("SELECT Code, Description FROM [Case Types] WHERE ID = -1");
const QString Types = QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY [Description]");

} // namespace

frmRptCVR004::frmRptCVR004() : ui::Form(QStringLiteral("frmRptCVR004"))
{
    setWindowTitle(QStringLiteral("Agency Hours Worked Parameters"));
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setMaxLength(4);
    txtYear->setMaximumWidth(70);
    txtYear->installEventFilter(this);
    core::KeepSelectionOnClick(txtYear);
    const core::CodeCombo types = core::MakeCodeCombo(this, {QStringLiteral("DataCombo1"), QStringLiteral("adoTypes"), NoTypes,
                                                             QStringLiteral("Description"), QStringLiteral("Code"), 220, 50});
    DataCombo1 = types.combo;
    adoTypes = types.source;
    // Has to run before the connections below, which use the cmdProceed and cmdCancel it provides.
    makeProceedAndCancel(this);

    auto* fields = new QGridLayout;
    auto* yearLabel = new QLabel(QStringLiteral("Year"), this);
    yearLabel->setBuddy(txtYear);
    auto* typeLabel = new QLabel(QStringLiteral("Type"), this);
    typeLabel->setBuddy(DataCombo1);
    fields->addWidget(yearLabel, 0, 0);
    fields->addWidget(txtYear, 0, 1, Qt::AlignLeft);
    fields->addWidget(typeLabel, 1, 0);
    fields->addWidget(DataCombo1, 1, 1);
    core::FieldsOverProceedAndCancel(this, fields, *this);
    connect(cmdProceed, &QPushButton::clicked, this, &frmRptCVR004::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });

    // the window is never made smaller than it is first laid out
    adjustSize();
    setMinimumSize(size());

    core::RefreshDataControl(*adoTypes, Types);
}

bool frmRptCVR004::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtYear) {
        if (e->type() == QEvent::FocusIn) {
            // Only an empty box gets the current year, so a year already entered survives a return
            // to the box. The text is then selected, and typing replaces it.
            if (txtYear->text().isEmpty())
                txtYear->setText(QString::number(platform::clock().now().date().year()));
            core::SelectAllText(txtYear);
        } else if (e->type() == QEvent::KeyPress) {
            // digits and Backspace; keys that type nothing pass
            const QString typed = static_cast<QKeyEvent*>(e)->text();
            // The first character decides whether the key is checked. Backspace yields U+0008,
            // which lies below the space, and arrow keys yield no text, so both reach the box.
            // Ctrl+V also passes, so pasted text is first tested in cmdProceed_Click.
            if (!typed.isEmpty() && typed.front() >= u' ')
                for (const QChar c : typed)
                    if (c < u'0' || c > u'9') {
                        QApplication::beep();
                        // Returning true ends the event here, so the box never receives the
                        // character.
                        return true;
                    }
        }
    }
    return ui::Form::eventFilter(watched, e);
}

// toInt fails on empty text as well as on text such as "12a"; the window then stays open with the
// focus on the year. There is no range check, so "24" goes through as typed.
void frmRptCVR004::cmdProceed_Click()
{
    bool numeric = false;
    txtYear->text().toInt(&numeric);
    if (!numeric) {
        ui::MsgBox(QStringLiteral("The year must be numeric. Please check."), ui::vbInformation);
        txtYear->setFocus();
        return;
    }
    // Must be set before unload, because onUnload tests it to tell Proceed from the other ways of
    // closing.
    proceeded_ = true;
    unload(ui::vbFormCode);
}

void frmRptCVR004::onUnload()
{
    if (!proceeded_)
        return;
    // A Null bound value becomes an empty code; the combo's visible text is passed along in either
    // case.
    const db::Value code = DataCombo1->boundText();
    RunAgencyHoursReport(txtYear->text(), code.isNull() ? QString() : code.toString(), DataCombo1->currentText());
}

} // namespace reports
