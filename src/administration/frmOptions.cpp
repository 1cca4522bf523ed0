/*
 * Edits the program's options, which live in one [Parameters] row, together with the data
 * locations kept in the settings store. The constructor builds the controls, binds most of them to
 * columns and hands the dependent ones to OptionsRules. LoadRecord opens the row, fills the
 * unbound controls through showUnbound and then applies the rules. On OK, IsValid checks the
 * entries, SaveRecord writes the row with writeUnbound supplying the unbound columns, and the
 * locations are saved and applied only after that write succeeds.
 */
#include "administration/frmOptions.h"

#include "administration/DataLocationBoxes.h"
#include "administration/OptionsChecks.h"
#include "administration/OptionsRules.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/MenuTargets.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "core/TypingRules.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace administration {

namespace {

const QString kNoticeTypes = QStringLiteral("SELECT ID, Prompt FROM [Notice Types]");

} // namespace

frmOptions::frmOptions()
    : core::DetailWindowBase(QStringLiteral("frmOptions"), QStringLiteral("Parameters"), {}, QStringLiteral("adoParameters"))
{
    setWindowTitle(QStringLiteral("Options"));
    // The options are always the row with ID 1, so the window sets its own request and needs no ID
    // from its opener.
    setOpenRequest(core::OpenRequest::record(1));
    // The order matters: the layout, the bindings and the rules below all use the controls made
    // here.
    buildControls();
    buildLayout();
    setUpRecord(QStringLiteral("SELECT * FROM [Parameters] WHERE ID = -1"));
    setCloseButtonDisabled(false); // the close box stays: it acts as Cancel
    ignoreDataErrors({&adoNoticeTypes_});
    core::SetupListControl(adoNoticeTypes_, core::ControlDatabase::Main, kNoticeTypes + QStringLiteral(" WHERE ID = -1"), this);
    DataCombo1->setRowSource(&adoNoticeTypes_, QStringLiteral("Prompt"), QStringLiteral("ID"));
    // The ID is ignored in the message, because this window only ever asks for the one row.
    edit_.setMissingMessage([](std::int32_t) { ui::MsgBox(QStringLiteral("Internal Error. Unable to re-read Parameter record.")); });

    // The names must match the columns of [Parameters] exactly; some use spaces and others
    // underscores. Combo1, Combo2 and Text6 are not in these tables because showUnbound and
    // writeUnbound convert their values.
    const std::pair<QCheckBox*, const char*> checks[] = {
        {Check1, "Use Social Security Number"}, {Check2, "Use File Number"},     {Check6, "Auto_Assign_File_Number"},
        {Check3, "Auto Assign Receipts"},       {Check4, "Capture_Photos"},      {Check5, "Use_Waiting_List"},
        {Check7, "Track_Processing_Stats"},     {Check8, "Track_Ethnicity"},     {chkDataInitialized, "Data Initialized"}};
    for (auto [box, column] : checks)
        fields_.bind(box, QString::fromLatin1(column));
    const std::pair<QLineEdit*, const char*> texts[] = {
        {Text4, "Last_File_Number_Assigned"}, {Text5, "Days_Of_Stat_History"}, {Text1, "Work Schedule Report"},
        {Text2, "Officer Title"},             {Text3, "Officer Name"},         {Text7, "Agency_Name"},
        {Text8, "Agency_Name_Plural"},        {Text9, "Agency_Name_Menu"},     {Text10, "Agency_Name_Menu_Plural"}};
    for (auto [box, column] : texts)
        fields_.bind(box, QString::fromLatin1(column));
    fields_.bind(DataCombo1, QStringLiteral("Failure Notice Type"));

    // The rules get the controls themselves, and ask editable() through a callback so that they
    // see the state at the time of use, not the one during construction.
    rules = new OptionsRules({Check2, Check6, Text4, Check5, Check7, Text5, Text6, cmdClearRebuild}, [this] { return editable(); },
                             this);
    resize(sizeHint());
    setMinimumSize(size());
}

frmOptions::~frmOptions() = default;

void frmOptions::buildControls()
{
    auto check = [this](const char* name, const char* caption) {
        auto* b = new QCheckBox(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto text = [this](const char* name, int maxLength) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        // A length of 0 means that no limit is set here and Qt's default stays.
        if (maxLength)
            b->setMaxLength(maxLength);
        return b;
    };
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Check1 = check("Check1", "Use Social Security Number?");
    Check2 = check("Check2", "Use File Number?");
    Check6 = check("Check6", "Auto-Assign File Number?");
    Text4 = text("Text4", 0);
    core::SetTypingRule(Text4, core::TypingRule::Digits);
    // Starts disabled, like Text5; both are handed to OptionsRules, which LoadRecord applies once
    // the values are known.
    Text4->setEnabled(false);
    Check3 = check("Check3", "Auto Assign Receipt Numbers?");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable, so a count other than 1 or 2 can be typed. That is why IsValid checks its text,
    // while Combo2 offers only its list.
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("1"), QStringLiteral("2")});
    Check4 = check("Check4", "Ability to Capture Photos");
    Check5 = check("Check5", "Waiting List Active");
    Check7 = check("Check7", "Track Processing Stats?");
    Text5 = text("Text5", 0);
    Text5->setEnabled(false);
    Check8 = check("Check8", "Track Client Ethnicity");
    Text1 = text("Text1", 0);
    Text2 = text("Text2", 30);
    Text3 = text("Text3", 30);
    // textEdited reports typing only, not setText, so the values loaded from the row are left as
    // stored and the correction does not set itself off again.
    for (QLineEdit* b : {Text2, Text3})
        connect(b, &QLineEdit::textEdited, this, [b] { core::ProperCaseText(b); });
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"));
    Text7 = text("Text7", 25);
    Text8 = text("Text8", 25);
    Text9 = text("Text9", 25);
    Text10 = text("Text10", 25);
    // Pressing Cancel also takes the focus from the box. The cancelPressed test keeps a bad menu
    // name from raising its message, and pulling the focus back, while the user is leaving.
    for (QLineEdit* b : {Text9, Text10})
        core::OnLostFocus(b, [this, b] {
            if (!cancelPressed())
                ValidateMenuName(b);
        });
    chkDataInitialized = check("chkDataInitialized",
                               "Data Initiailzed? This is normally checked. Unchecking it means you can clear your data.");
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                      QStringLiteral("20"), QStringLiteral("30")});
    frameRebuild = new QGroupBox(QStringLiteral("Disqualifications Rebuild Schedule "), this);
    frameRebuild->setObjectName(QStringLiteral("frameRebuild"));
    Text6 = new QLineEdit(frameRebuild);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setEnabled(false);
    cmdClearRebuild = button("cmdClearRebuild", "Clear When");
    cmdAgencyQueue = button("cmdAgencyQueue", "Agency Queue");
    connect(cmdAgencyQueue, &QPushButton::clicked, this, [] {
        // The wait cursor lasts as long as this local object, so it goes away when the opening
        // returns.
        ui::WaitCursor hourglass;
        core::openMenuTarget(QStringLiteral("frmAgencyQueue"));
    });
    cmdSQLSetup = button("cmdSQLSetup", "SQL Setup");
    // LoadRecord enables it when the session uses SQL Server and the target window is available.
    cmdSQLSetup->setEnabled(false);
    connect(cmdSQLSetup, &QPushButton::clicked, this, [] { core::openMenuTarget(QStringLiteral("frmGetSQLInfo")); });
    OkButton = button("OkButton", "&OK");
    CancelButton = button("CancelButton", "Cancel");
    setDefaultButton(OkButton);
    setOkCancel(OkButton, CancelButton);
    locations = new DataLocationBoxes(this);
}

QWidget* frmOptions::buildLayout()
{
    // Puts a caption in column 0 and its control in column 1; controls added without it span both
    // columns.
    auto labelled = [this](QGridLayout* g, int row, const char* caption, QWidget* w) {
        g->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        g->addWidget(w, row, 1);
    };
    auto* fileFrame = new QGroupBox(QStringLiteral("File Number Options "), this);
    auto* fileGrid = new QGridLayout(fileFrame);
    fileGrid->addWidget(Check2, 0, 0, 1, 2);
    fileGrid->addWidget(Check6, 1, 0, 1, 2);
    labelled(fileGrid, 2, "Last Used File Number", Text4);
    auto* waitFrame = new QGroupBox(QStringLiteral("Waiting List Options"), this);
    auto* waitGrid = new QGridLayout(waitFrame);
    waitGrid->addWidget(Check5, 0, 0, 1, 2);
    waitGrid->addWidget(Check7, 1, 0, 1, 2);
    labelled(waitGrid, 2, "Days of Stats History to Keep", Text5);
    auto* agencyFrame = new QGroupBox(QStringLiteral("Agency Name"), this);
    auto* agencyGrid = new QGridLayout(agencyFrame);
    labelled(agencyGrid, 0, "Singular Name", Text7);
    labelled(agencyGrid, 1, "Plural Name", Text8);
    labelled(agencyGrid, 2, "Menu Name", Text9);
    labelled(agencyGrid, 3, "Plural Menu Name", Text10);
    // Adding the two buttons to this grid makes them children of frameRebuild, so hiding the frame
    // in LoadRecord hides them as well.
    auto* rebuildGrid = new QGridLayout(frameRebuild);
    rebuildGrid->addWidget(new QLabel(QStringLiteral("When"), frameRebuild), 0, 0);
    rebuildGrid->addWidget(Text6, 0, 1);
    rebuildGrid->addWidget(cmdClearRebuild, 0, 2);
    rebuildGrid->addWidget(cmdAgencyQueue, 1, 2);

    auto* left = new QGridLayout;
    int row = 0;
    left->addWidget(Check1, row++, 0, 1, 2);
    left->addWidget(fileFrame, row++, 0, 1, 2);
    left->addWidget(Check3, row++, 0, 1, 2);
    labelled(left, row++, "Payment Receipts per Page", Combo1);
    left->addWidget(Check4, row++, 0, 1, 2);
    left->addWidget(waitFrame, row++, 0, 1, 2);
    left->addWidget(Check8, row++, 0, 1, 2);
    labelled(left, row++, "Work Schedule Minute Increments Allowed (0 for hours only)", Combo2);
    // row has been counted past the last control, here to 8 after rows 0 to 7. The empty row takes
    // the spare height and keeps the controls together at the top.
    left->setRowStretch(row, 1);

    auto* right = new QGridLayout;
    row = 0;
    labelled(right, row++, "Work Schedule Rpt Name", Text1);
    labelled(right, row++, "Officer Title", Text2);
    labelled(right, row++, "Officer Name", Text3);
    labelled(right, row++, "Failure Notice Type", DataCombo1);
    right->addWidget(agencyFrame, row++, 0, 1, 2);
    right->addWidget(frameRebuild, row++, 0, 1, 2);
    right->addWidget(chkDataInitialized, row++, 0, 1, 2);
    right->setRowStretch(row, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addSpacing(12);
    buttons->addWidget(cmdSQLSetup);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(buttons, 0, 2);
    // The data locations run under all three columns, and their row takes the extra height when
    // the window grows.
    grid->addWidget(locations->frame(), 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    return this;
}

// Fills the window in a fixed order: locations and notice types first, then the row, then what
// depends on the row's values.
void frmOptions::LoadRecord()
{
    locations->load();
    core::RefreshDataControl(adoNoticeTypes_, kNoticeTypes + QStringLiteral(" ORDER BY Prompt"));
    // The prompts must be in the combo before the row opens, so that the bound notice type ID can
    // be shown as text.
    DataCombo1->reload();
    if (!openEntry({}))
        return;
    // Kept for SaveRecord, which compares it with the check box to see whether the waiting list
    // was switched.
    waitingListLoaded_ = edit_.recordset()->value(u"Use_Waiting_List").toBool();
    showUnbound(*edit_.recordset());
    // Runs after the bound and unbound values are in place, because the rules work on what the
    // controls hold.
    rules->applyAll();
    cmdSQLSetup->setEnabled(core::session().IsSQLServer && core::hasMenuTarget(QStringLiteral("frmGetSQLInfo")));
    // Only administrators see the rebuild schedule and the buttons in its frame.
    frameRebuild->setVisible(core::session().IsAdministrator);
    rules->clearWhenRule();
}

// Opens the row for editing, unlike the session window, which opens its row read-only.
bool frmOptions::OpenRecord()
{
    return useAccess(edit_.open(DataID(), QStringLiteral("SELECT * FROM [Parameters] WHERE ID = ?"),
                                QStringLiteral("Address Line 1")));
}

void frmOptions::showUnbound(const db::Recordset& rs)
{
    // a stored increment that is not in the list is shown and kept
    const db::Value minutes = rs.value(u"Work_Increment_Minutes");
    // A null increment is shown as 0, hours only, and is therefore stored as 0 at the next save.
    const QString increment = minutes.isNull() ? QStringLiteral("0") : QString::number(minutes.toLong());
    // Combo2 is not editable, so setCurrentText can only pick a listed entry. A stored 7 is added
    // first, then selected, and written back as 7.
    if (Combo2->findText(increment) < 0)
        Combo2->addItem(increment);
    Combo2->setCurrentText(increment);
    const db::Value copies = rs.value(u"Receipt_Copies");
    // Null copies give an empty box, which writeUnbound turns back into null, so opening and
    // saving does not invent a number.
    Combo1->setCurrentText(copies.isNull() ? QString() : QString::number(copies.toLong()));
    const db::Value when = rs.value(u"Next_Disqualifications_Rebuild");
    Text6->setText(when.isNull() ? QString() : core::GeneralDateText(when.toDateTime()));
}

// Checks one menu name and, when there is a problem, tells it and returns to the box. Used both on
// leaving a box and again before saving; the second argument marks the plural name.
bool frmOptions::ValidateMenuName(QLineEdit* box)
{
    const QString problem = MenuNameProblem(box->text(), box == Text10);
    if (problem.isEmpty())
        return true;
    ui::MsgBox(problem, ui::vbInformation);
    box->setFocus();
    return false;
}

bool frmOptions::IsValid()
{
    // Checked again here because OK can be pressed by Enter while the focus is still in the box.
    // The first problem stops the check, so one message shows at a time.
    if (!ValidateMenuName(Text9) || !ValidateMenuName(Text10))
        return false;
    // An empty box passes in both cases. The ternary is needed because a line edit and a combo box
    // give their text through different calls.
    for (auto [box, caption] : {std::pair<QWidget*, const char*>{Text5, "Days of Stats History to Keep"},
                                {Combo1, "Payment Receipts per Page"}}) {
        const QString text = box == Text5 ? Text5->text() : Combo1->currentText();
        if (!IsWholeNumberOrEmpty(text)) {
            ui::MsgBox(QStringLiteral("\"") + QString::fromLatin1(caption) + QStringLiteral("\" must be a whole number."),
                       ui::vbInformation);
            box->setFocus();
            return false;
        }
    }
    return true;
}

// Counterpart of showUnbound: puts the controls without a binding into the row that is being
// saved.
void frmOptions::writeUnbound(db::Recordset& rs)
{
    rs[u"Work_Increment_Minutes"] = Combo2->currentText().toInt();
    const QString copies = Combo1->currentText().trimmed();
    // Empty becomes null rather than 0, and "2" becomes the number 2.
    rs[u"Receipt_Copies"] = copies.isEmpty() ? db::Value() : db::Value(copies.toInt());
    // The date and the name of the requester are cleared together, and only when the schedule was
    // cleared in this window. Otherwise neither column is touched here, as the date box is for
    // display only.
    if (rules->scheduleCleared()) {
        rs[u"Next_Disqualifications_Rebuild"] = db::Value();
        rs[u"Next_Rebuild_Requested_By"] = db::Value();
    }
}

// Saves in two places: the [Parameters] row and the settings store. The result is false only when
// the row was not written.
bool frmOptions::SaveRecord()
{
    // Taken before the write, and compared afterwards with the value from LoadRecord. Only a real
    // switch, on to off or off to on, makes the main window lay itself out again.
    const bool waitingList = Check5->isChecked();
    // the record first: a failed write leaves the settings store as it was
    if (!saveRecord())
        return false;
    // the main window lays itself out again for the waiting list at its next activation
    if (waitingList != waitingListLoaded_)
        core::session().MainWindowInitialized = false;
    // Read from the boxes once, so that the values stored and the values put into effect are the
    // same.
    DataLocationValues values = locations->values();
    SaveDataLocations(values);
    ApplyDataLocations(values);
    return true;
}

bool frmOptions::queryUnload(ui::CloseReason reason)
{
    // the close box is Cancel
    if (reason == ui::vbFormControlMenu && edit_.recordset())
        return edit_.cancel();
    // Other reasons for closing, or a window whose record was never opened, need no cancelling
    // here.
    return true;
}

} // namespace administration
