/*
 * Defines the concrete criteria dialogs, each of which lays out its controls and turns their state
 * into a report request. The simple ones only pass a name, a caption and a builder function to
 * RangeDialog or CaseDateDialog, whose request() calls that builder with the entries. The others
 * add their own rows, end their constructor with finish(), and override request() to read the
 * controls at the moment Proceed closes the dialog. Two helpers, CaseDateFrame and CaseTypeList,
 * supply the date options and the case-type list to the dialogs that need them.
 */
#include "reports/CriteriaDialogs.h"

#include "core/DataControls.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace reports {

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

// Supplies the list's columns before its real query is known; CaseTypeList replaces it straight
// away with the caller's SQL.
const QString kNoTypes = QStringLiteral("SELECT Code, Description FROM [Case Types] WHERE ID = -1");

} // namespace

// The window owns this object and the group box, and the box owns the buttons. Sharing the box as
// parent is what makes the three buttons exclude one another. One of them is checked from the
// start, as a value other than Created or Referred falls to Option3, and chosen() relies on that.
CaseDateFrame::CaseDateFrame(QWidget* window, CaseDate chosen) : QObject(window)
{
    Frame = new QGroupBox(QStringLiteral("Check Which Date? "), window);
    Frame->setObjectName(QStringLiteral("Frame1"));
    Option1 = core::Named(new QRadioButton(QStringLiteral("Creation Date"), Frame), QStringLiteral("Option1"));
    Option2 = core::Named(new QRadioButton(QStringLiteral("Referral Date"), Frame), QStringLiteral("Option2"));
    Option3 = core::Named(new QRadioButton(QStringLiteral("Registration Date"), Frame), QStringLiteral("Option3"));
    auto* layout = new QVBoxLayout(Frame);
    for (QRadioButton* o : {Option1, Option2, Option3})
        layout->addWidget(o);
    (chosen == CaseDate::Created ? Option1 : chosen == CaseDate::Referred ? Option2 : Option3)->setChecked(true);
}

// Registered is the remainder: it is returned whenever neither of the first two buttons is
// checked.
CaseDate CaseDateFrame::chosen() const
{
    if (Option1->isChecked())
        return CaseDate::Created;
    return Option2->isChecked() ? CaseDate::Referred : CaseDate::Registered;
}

// The SQL must return Code and Description, because the combo shows the one and binds the other.
// The combo is not placed here; the dialog adds DataCombo1 to its own rows.
CaseTypeList::CaseTypeList(QWidget* window, const QString& sql) : QObject(window)
{
    const core::CodeCombo list = core::MakeCodeCombo(window, {QStringLiteral("DataCombo1"), QStringLiteral("adoTypes"), kNoTypes,
                                                              QStringLiteral("Description"), QStringLiteral("Code"), 200, 50});
    DataCombo1 = list.combo;
    adoTypes = list.source;
    core::RefreshDataControl(*adoTypes, sql);
}

QString CaseTypeList::text() const { return DataCombo1->currentText(); }

// A null bound value, as when no type is chosen, becomes an empty string, so callers need only
// test isEmpty().
QString CaseTypeList::code() const
{
    const db::Value code = DataCombo1->boundText();
    return code.isNull() ? QString() : code.toString();
}

// The empty Shape means two required dates, both filled with today and checked when left. finish()
// is called here, so a derived dialog that needs more rows should derive from CriteriaDialog
// instead.
RangeDialog::RangeDialog(const char* name, const char* caption, Build build)
    : CriteriaDialog(QString::fromLatin1(name), QString::fromLatin1(caption), {}), build_(build)
{
    finish();
}

frmRptCVR022::frmRptCVR022() : RangeDialog("frmRptCVR022", "Receipt Book Parameters", &ReceiptBookRequest) { }
frmRptCVR014::frmRptCVR014() : RangeDialog("frmRptCVR014", "Case Notice Dates Parameters", &CaseNoticeDatesRequest) { }
frmRptCVR019::frmRptCVR019() : RangeDialog("frmRptCVR019", "Restitution Summary Parameters", &RestitutionSummaryRequest) { }
frmRptCVR010::frmRptCVR010() : RangeDialog("frmRptCVR010", "Daily Fee Receipts Parameters", &DailyFeeReceiptsRequest) { }
frmRptCVR018::frmRptCVR018()
    : RangeDialog("frmRptCVR018", "Daily Restitution Receipts Parameters", &DailyRestitutionReceiptsRequest)
{
}

// Pass finishNow as false when the derived constructor adds rows, and call finish() there after
// the last one. A null build is allowed only if the derived class overrides request(), since the
// inherited one calls it unchecked.
CaseDateDialog::CaseDateDialog(const char* name, const char* caption, Build build, bool finishNow)
    : CriteriaDialog(QString::fromLatin1(name), QString::fromLatin1(caption), {}), build_(build)
{
    dates_ = new CaseDateFrame(this, CaseDate::Referred);
    addRow(dates_->Frame);
    if (finishNow)
        finish({dates_->Option1, dates_->Option2, dates_->Option3});
}

frmRptCVR020::frmRptCVR020() : CaseDateDialog("frmRptCVR020", "Cases by County and Jurisdictions", &CasesByCountyRequest) { }
frmRptCVR012::frmRptCVR012()
    : CaseDateDialog("frmRptCVR012", "Referral by Jurisdiction Type Date Range", &ReferralsByJurisdictionTypeRequest)
{
}
frmRptCVR021::frmRptCVR021() : CaseDateDialog("frmRptCVR021", "Referral Source by County", &ReferralSourceByCountyRequest) { }

// The builder is null because this report also needs the two check boxes, which the Build
// signature has no room for; request() below calls its function directly.
frmRptCVR027::frmRptCVR027() : CaseDateDialog("frmRptCVR027", "Records Checks By Cases", nullptr, false)
{
    // Moves the choice from the base's Referral Date to Registration Date; the buttons share a
    // parent, so Option2 is cleared by itself.
    dates_->Option3->setChecked(true);
    chkPaidUp = checkBox(this, "chkPaidUp", "Report Only Clients That Have Paid Fees", true);
    chkNoCheckOnly = checkBox(this, "chkNoCheckOnly", "Report Only Clients That Have No Records Check Date", false);
    addRow(chkPaidUp);
    addRow(chkNoCheckOnly);
    finish({dates_->Option1, dates_->Option2, dates_->Option3, chkPaidUp, chkNoCheckOnly});
}

ReportRequest frmRptCVR027::request() const
{
    return RecordsCheckByCasesRequest(startEntry(), endEntry(), dates_->chosen(), chkPaidUp->checkState() == Qt::Checked,
                                      chkNoCheckOnly->checkState() == Qt::Checked);
}

namespace {

// Without date boxes both pointers stay null, so IsValid() has nothing to check and Proceed goes
// straight through.
CriteriaDialog::Shape noDates()
{
    CriteriaDialog::Shape s;
    s.dates = CriteriaDialog::Dates::None;
    return s;
}

} // namespace

frmRptCVR008::frmRptCVR008()
    : CriteriaDialog(QStringLiteral("frmRptCVR008"), QStringLiteral("Police Records Check Parameters"), noDates())
{
    chkRegisteredOnly = checkBox(this, "chkRegisteredOnly", "Registered Only", true);
    addRow(chkRegisteredOnly);
    types = new CaseTypeList(this, QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY [Description]"));
    addField(QStringLiteral("Type"), types->DataCombo1);
    finish({chkRegisteredOnly, types->DataCombo1});
}

// An empty combo text means every type, whatever code is still bound; the empty code then makes
// the request leave out its type clause.
ReportRequest frmRptCVR008::request() const
{
    return PoliceRecordsCheckRequest(chkRegisteredOnly->checkState() == Qt::Checked,
                                     types->text().isEmpty() ? QString() : types->code());
}

frmRptCVR023::frmRptCVR023()
    : CriteriaDialog(QStringLiteral("frmRptCVR023"), QStringLiteral("Agency Hours Worked Parameters"), {})
{
    // A plain widget serves as the common parent, which keeps the two options exclusive without
    // drawing a frame. Its layout has no margins, so the options line up with the other rows.
    auto* basis = new QWidget(this);
    Option1 = core::Named(new QRadioButton(QStringLiteral("By Completed Case"), basis), QStringLiteral("Option1"));
    Option2 = core::Named(new QRadioButton(QStringLiteral("By Finished Work Schedule"), basis), QStringLiteral("Option2"));
    Option2->setChecked(true);
    auto* row = new QVBoxLayout(basis);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Option1);
    row->addWidget(Option2);
    addRow(basis);
    types = new CaseTypeList(this, QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY Description"));
    addField(QStringLiteral("Type:"), types->DataCombo1);
    finish({Option1, Option2, types->DataCombo1});
}

// Text and code both go along: the text appears in the title and decides whether to filter, the
// code is the value filtered on.
ReportRequest frmRptCVR023::request() const
{
    return HoursWorkedDetailRequest(startEntry(), endEntry(), Option1->isChecked(), types->text(), types->code());
}

namespace {

// Only txtStartDate is created, under a new label, so IsValid() skips the end check and the
// request uses startEntry() alone.
CriteriaDialog::Shape dueDate()
{
    CriteriaDialog::Shape s;
    s.dates = CriteriaDialog::Dates::One;
    s.startLabel = QStringLiteral("Due By Date:");
    return s;
}

// Turns off the checks on leaving a box, so Proceed alone runs them. Both dates stay required, and
// with Fill::Empty the user must therefore type both.
CriteriaDialog::Shape checkedAtProceed(CriteriaDialog::Fill fill, bool cancelFirst)
{
    CriteriaDialog::Shape s;
    s.fill = fill;
    s.checkOnLeave = false;
    s.cancelBeforeProceed = cancelFirst;
    return s;
}

} // namespace

frmRptCVR025::frmRptCVR025()
    : CriteriaDialog(QStringLiteral("frmRptCVR025"), QStringLiteral("Work Schedules Due  Parameters"), dueDate())
{
    finish();
}

frmRegisteredByInterviewer::frmRegisteredByInterviewer()
    : CriteriaDialog(QStringLiteral("frmRegisteredByInterviewer"), QStringLiteral("Registrations by Interviewer Listing"),
                     checkedAtProceed(Fill::Empty, false))
{
    Frame1 = new QGroupBox(QStringLiteral("Social Security Number Status "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = core::Named(new QRadioButton(QStringLiteral("No Unknowns"), Frame1), QStringLiteral("Option1"));
    Option2 = core::Named(new QRadioButton(QStringLiteral("Unknowns Only"), Frame1), QStringLiteral("Option2"));
    Option3 = core::Named(new QRadioButton(QStringLiteral("Ignore"), Frame1), QStringLiteral("Option3"));
    Option1->setChecked(true);
    auto* layout = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3})
        layout->addWidget(o);
    addRow(Frame1);
    finish({Option1, Option2, Option3});
}

// Ignore is the remainder, reached when neither Option1 nor Option2 is checked.
ReportRequest frmRegisteredByInterviewer::request() const
{
    const SsnStatus ssn = Option1->isChecked()   ? SsnStatus::Known
                          : Option2->isChecked() ? SsnStatus::UnknownOnly
                                                 : SsnStatus::Ignore;
    return RegistrationsByInterviewerRequest(startEntry(), endEntry(), ssn);
}

// Both boxes start at yesterday, so an untouched dialog lists a single day.
frmRptNewCaseProof::frmRptNewCaseProof()
    : CriteriaDialog(QStringLiteral("frmRptNewCaseProof"), QStringLiteral("New Cases Proofing List"),
                     checkedAtProceed(Fill::Yesterday, true))
{
    finish();
}

// The pattern needs white space, a colon and the end of the text: "3/5/2024 10:30 PM" becomes
// "3/5/2024", while "3/5/2024 10" stays as it is. Both the checks and dateOf() read the boxes
// through this, but the entry's text keeps the time as typed.
QString frmRptNewCaseProof::dateText(const QString& boxText) const
{
    // only the date counts: a time of day typed after it is left out
    static const QRegularExpression time(QStringLiteral(R"(\s+\d{1,2}:\d{2}(:\d{2})?(\s*[AaPp]\.?[Mm]\.?)?\s*$)"));
    QString text = boxText;
    text.remove(time);
    return text;
}

} // namespace reports
