// The client window's entry rules: what its boxes do to typed text, on
// getting and losing the focus; the keys and mouse on the grids; the
// buttons' commands.
#include "clients/frmClientMaint.h"

#include "clients/EntryRules.h"
#include "core/NotesBox.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

namespace {

// A focus change that counts as leaving a box: not a message box or a
// popup taking the focus for a while.
bool leaves(QEvent* event)
{
    // The reason can be read only from a focus event, so other types are turned away before the
    // cast.
    if (event->type() != QEvent::FocusOut)
        return false;
    // A message box or another program activates a different window, which Qt reports as
    // ActiveWindowFocusReason; an opened combo list reports PopupFocusReason. Tab and mouse clicks
    // have other reasons and count as leaving.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Marks the grid that has the keyboard. It works on a copy of the heading font, so family and size
// are kept.
void boldHeadings(ui::DataGrid* grid, bool bold)
{
    QFont f = grid->horizontalHeader()->font();
    f.setBold(bold);
    grid->horizontalHeader()->setFont(f);
}

} // namespace

// Call this once per window, after the controls exist and have their object names, since the
// typing rules are looked up by name. A second call would connect the lambdas again, and one key
// press would then run a command twice.
void frmClientMaint::installRules()
{
    // typing
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        switch (ClientBoxTypingRule(box->objectName())) {
        case TypingRule::ProperCase:
            // textEdited fires for the user's typing but not for setText, so names loaded from the
            // record keep their stored case.
            connect(box, &QLineEdit::textEdited, this, [box] { core::ProperCaseText(box); });
            break;
        case TypingRule::UpperCase:
        case TypingRule::DigitsOnly:
            // These two rules must see a key before the box does, so they are applied in
            // eventFilter. Many boxes are filtered again by the loop below; Qt keeps one entry per
            // filter object, so the event still arrives once.
            box->installEventFilter(this);
            break;
        default:
            break;
        }
    }
    // the focus bookkeeping, the lost-focus rules and the grids' headings
    for (const auto& [index, control] : tabIndexControls())
        control->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Text7, chkArchived, chkDeceased, chkUnlisted, cmdChangeAddress,
                                                      cmdChangePhones, cmdWaiting, dcAltCounty[0], dcAltCounty[1], dcAltCounty[2]})
        w->installEventFilter(this);
    // Has to follow the loop over tabIndexControls, which put the filter on these buttons too.
    // recordFocus also turns them away.
    for (int i = 0; i < 4; ++i)
        cmdBlacklist[i]->removeEventFilter(this);

    // the notes: F12 stamps, Enter makes a new line; OK is the default
    // button only once the notes have had and lost the focus
    auto* notes = new core::NotesBox(Text8, this, OkButton, true);
    // Text8 is not in the page list of recordFocus, so its page is brought forward here.
    connect(notes, &core::NotesBox::focusIn, this, [this] { showPage(Notes); });
    setDefaultButton(nullptr);

    // the grids
    const std::pair<ui::DataGrid*, std::array<std::function<void()>, 3>> grids[] = {
        {grdCases, {[this] { OpenCaseEntry(); }, [this] { AddCase(); }, [this] { RemoveCase(); }}},
        {grdHistory, {[this] { OpenHistoryEntry(); }, [this] { AddHistoryEntry(); }, [this] { RemoveHistoryEntry(); }}},
        {grdSkills, {[this] { OpenSkillEntry(); }, [this] { AddSkillEntry(); }, [this] { RemoveSkillEntry(); }}},
        {dgBlacklist, {[this] { OpenDisqualificationEntry(); }, [this] { NewDisqualificationEntry(); },
                       [this] { RemoveDisqualification(); }}},
    };
    // The commands stand in the order open, add, remove. The lambdas hold copies of them, because
    // the array is gone when this method returns.
    for (const auto& [grid, commands] : grids) {
        connect(grid, &ui::DataGrid::keyDown, this, [commands](int key, Qt::KeyboardModifiers) {
            switch (key) {
            case Qt::Key_Space: commands[0](); break;
            case Qt::Key_Insert: commands[1](); break;
            case Qt::Key_Delete: commands[2](); break;
            default: break;
            }
        });
        // dgBlacklist gets no double-click command here; its entries open with Space or
        // cmdBlacklist[1].
        if (grid != dgBlacklist)
            connect(grid, &QAbstractItemView::doubleClicked, this, [open = commands[0]] { open(); });
    }

    // the buttons
    connect(OkButton, &QPushButton::clicked, this, &frmClientMaint::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmClientMaint::CancelButton_Click);
    connect(cmdWaiting, &QPushButton::clicked, this, &frmClientMaint::cmdWaiting_Click);
    connect(cmdRemote, &QPushButton::clicked, this, &frmClientMaint::cmdRemote_Click);
    connect(cmdChangeAddress, &QPushButton::clicked, this, &frmClientMaint::cmdChangeAddress_Click);
    connect(cmdChangePhones, &QPushButton::clicked, this, &frmClientMaint::cmdChangePhones_Click);
    connect(cmdPhoto, &QPushButton::clicked, this, &frmClientMaint::cmdPhoto_Click);
    connect(cmdPhotoImport, &QPushButton::clicked, this, &frmClientMaint::cmdPhotoImport_Click);
    // In the four groups index 0 adds, 1 opens and 2 removes, the same methods the grid keys call.
    // Index 3 differs: it rebuilds the disqualifications from both the blacklist and the history
    // group, and prints for cases.
    connect(cmdBlacklist[0], &QPushButton::clicked, this, &frmClientMaint::NewDisqualificationEntry);
    connect(cmdBlacklist[1], &QPushButton::clicked, this, &frmClientMaint::OpenDisqualificationEntry);
    connect(cmdBlacklist[2], &QPushButton::clicked, this, &frmClientMaint::RemoveDisqualification);
    connect(cmdBlacklist[3], &QPushButton::clicked, this, &frmClientMaint::RebuildDisqualifications);
    connect(cmdCases[0], &QPushButton::clicked, this, &frmClientMaint::AddCase);
    connect(cmdCases[1], &QPushButton::clicked, this, &frmClientMaint::OpenCaseEntry);
    connect(cmdCases[2], &QPushButton::clicked, this, &frmClientMaint::RemoveCase);
    connect(cmdCases[3], &QPushButton::clicked, this, &frmClientMaint::PrintCase);
    connect(cmdHistory[0], &QPushButton::clicked, this, &frmClientMaint::AddHistoryEntry);
    connect(cmdHistory[1], &QPushButton::clicked, this, &frmClientMaint::OpenHistoryEntry);
    connect(cmdHistory[2], &QPushButton::clicked, this, &frmClientMaint::RemoveHistoryEntry);
    connect(cmdHistory[3], &QPushButton::clicked, this, &frmClientMaint::RebuildDisqualifications);
    connect(cmdSkills[0], &QPushButton::clicked, this, &frmClientMaint::AddSkillEntry);
    connect(cmdSkills[1], &QPushButton::clicked, this, &frmClientMaint::OpenSkillEntry);
    connect(cmdSkills[2], &QPushButton::clicked, this, &frmClientMaint::RemoveSkillEntry);
    // clicked comes from the user alone, so setting the box from code does not start a refresh.
    connect(chkManual, &QCheckBox::clicked, this, &frmClientMaint::RefreshDisqualifications);
    // Pages also change while the window is being built; until a load has begun there is no client
    // whose tab could be refreshed.
    connect(SSIndexTab1, &QTabWidget::currentChanged, this, [this] {
        if (RecordLoaded)
            RefreshCurrentTab();
    });
}

// Keeps LastFocusTabIndex for RestoreFocus and shows the page a control belongs to. The early
// returns skip both: going from Text1 to chkArchived leaves the index at 5, so a reload returns to
// Text1.
void frmClientMaint::recordFocus(QWidget* control)
{
    // these keep the index recorded last
    static const char* const quiet[] = {"Text7", "chkArchived", "chkDeceased", "chkUnlisted", "cmdChangeAddress",
                                        "cmdChangePhones", "cmdWaiting", "dcAltCounty1", "dcAltCounty2", "dcAltCounty3"};
    for (const char* name : quiet)
        if (control->objectName() == QLatin1String(name))
            return;
    for (QPushButton* b : cmdBlacklist)
        if (control == b)
            return;
    const auto controls = tabIndexControls();
    // The map runs in ascending order and the search stops at the first match, so DataCombo1 is
    // recorded as 0. A control missing from the table leaves the index alone.
    for (const auto& [index, w] : controls)
        if (w == control) {
            LastFocusTabIndex = index;
            break;
        }
    // a control on a page brings its page forward
    const std::pair<QWidget*, Page> onPages[] = {
        {dcCounty, Availability},  {chkNoCar, Availability}, {chkManual, Disqualifications}, {dgBlacklist, Disqualifications},
        {grdCases, CasesPage},     {grdHistory, CriminalHistory}, {cmdPhoto, Photos},   {cmdPhotoImport, Photos},
        {grdSkills, Skills},       {txtAddressAudit, AddressPhoneHistory}, {txtPhoneAudit, AddressPhoneHistory},
    };
    for (const auto& [w, page] : onPages)
        if (w == control)
            showPage(page);
    for (int i = 0; i < 4; ++i) {
        if (control == cmdCases[i])
            showPage(CasesPage);
        if (control == cmdHistory[i])
            showPage(CriminalHistory);
    }
    for (QPushButton* b : cmdSkills)
        if (control == b)
            showPage(Skills);
}

void frmClientMaint::Text16_LostFocus() { CheckDuplicateBirthdate(); }

void frmClientMaint::txtSSN_LostFocus()
{
    // CancelPressed is tested first, so a window being cancelled does not run the SSN check.
    if (CancelPressed || !IsSSNValid())
        return;
    ShowSSNOptions();
    txtSSN->setText(txtSSN->text().trimmed());
    // The duplicate check needs both a number and a choice in DataCombo1.
    if (!txtSSN->text().isEmpty() && !DataCombo1->boundText().isNullOrEmpty())
        CheckDuplicateSSN();
}

void frmClientMaint::Text4_LostFocus()
{
    // grade is handed over as a variable and written back, so a change GradeProblem makes to it
    // shows in the box.
    QString grade = Text4->text();
    const QString problem = GradeProblem(grade);
    Text4->setText(grade);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbInformation);
        // Coming back selects the whole text, through the FocusIn case of eventFilter, so the
        // wrong grade can simply be typed over.
        Text4->setFocus();
    }
}

// One filter serves all watched controls. Returning true swallows the event; whatever breaks out
// of the switch goes on to the base class and then to the control.
bool frmClientMaint::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The flags are set on the press, before the button's clicked signal, so the click methods
        // find them already set.
        if (watched == CancelButton)
            CancelPressed = true;
        else if (watched == OkButton)
            OkPressed = true;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || key->text().isEmpty() || key->text().front().isNull() || key->text().front() < u' ')
            break; // keys that type nothing, and Backspace
        const TypingRule rule = ClientBoxTypingRule(box->objectName());
        if (rule == TypingRule::UpperCase && key->text() != key->text().toUpper()) {
            // insert() replaces a selection and puts the text at the cursor, as ordinary typing
            // would. A typed a goes in as A and the original key is swallowed; an A or a 5 needs
            // no change and takes the normal way.
            box->insert(key->text().toUpper());
            return true;
        }
        if (rule == TypingRule::DigitsOnly) {
            for (const QChar c : key->text())
                if (!c.isDigit() || c.unicode() > 0x7F) {
                    QApplication::beep();
                    return true;
                }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == CancelButton)
            CancelPressed = true;
        else if (watched == OkButton)
            OkPressed = true;
        break;
    case QEvent::MouseButtonDblClick:
        // The picture has no double-click signal of its own, so the event is caught here and ends
        // here.
        if (w == imgClient) {
            imgClient_DblClick();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (w) {
            // Comes before the special cases, so the index is recorded even when one of them
            // changes the control's content.
            recordFocus(w);
            if (auto* grid = qobject_cast<ui::DataGrid*>(w))
                boldHeadings(grid, true);
            if (w == Text4 || w == Text18)
                static_cast<QLineEdit*>(w)->selectAll();
            if (w == DataCombo2)
                DataCombo2_GotFocus();
        }
        break;
    case QEvent::FocusOut:
        // Done before the test below, so the headings lose their bold type for a message box too;
        // the focus coming back sets it again.
        if (auto* grid = qobject_cast<ui::DataGrid*>(w))
            boldHeadings(grid, false);
        // Without this test, switching to another program and back would repeat the duplicate
        // checks and the postal-code look-up.
        if (!leaves(event))
            break;
        if (w == Text16)
            Text16_LostFocus();
        else if (w == txtSSN)
            txtSSN_LostFocus();
        else if (w == Text4)
            Text4_LostFocus();
        else if (w == Text10)
            Text10_LostFocus();
        else
            for (int i = 0; i < 3; ++i)
                if (w == txtAltState[i])
                    LoadAltCountyList(i + 1);
        break;
    default:
        break;
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace clients
