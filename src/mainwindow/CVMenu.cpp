/*
 * Runs the main window: its menu, its choice between picture and waiting list, and its keyboard
 * handling. The constructor builds the menu from the menuItems() table and the list controls, then
 * applies the rules that hold for the session. Activation picks the layout once, while the
 * session's MainWindowInitialized is false, and renews the enabled state and agency captions each
 * time it runs. A chosen item goes through runItem, while the event filter turns keys and double
 * clicks in the grid into waiting-list commands. items_ and menus_, both keyed by control name,
 * are how the later rules find what buildMenu made.
 */
#include "mainwindow/CVMenu.h"

#include "core/Pictures.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/SystemMetrics.h"
#include "core/Twips.h"
#include "core/WindowClosing.h"
#include "mainwindow/Compaction.h"
#include "mainwindow/Help.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/ProcessingStats.h"
#include "mainwindow/WaitingListModel.h"
#include "platform/base/Paths.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

// The window's width in the picture layout, and its height as designed.
constexpr int kPictureWidthTwips = 7485;
constexpr int kDesignHeightTwips = 5400;
// The grid's column widths; the ID and Client ID columns are kept for the
// code only.
constexpr int kColumnTwips[WaitingListModel::kColumns] = {1, 1680, 1980, 1980, 1980, 1980, 1, 1470};
// Milliseconds between timer ticks; RefreshWaitingList starts the timer, not the constructor.
constexpr int kRefreshMs = 5000;

// Every role set on the widget itself, so the window's black palette and
// background picture never reach it; it paints its own background.
void keepDesktopPalette(QWidget* widget)
{
    // This asks for the application's palette for this kind of widget, not the one inherited from
    // the window. Setting each brush marks its role as the widget's own, and a role left unset
    // would still follow the window.
    const QPalette desktop = QApplication::palette(widget);
    QPalette own;
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r)
            if (r != QPalette::NoRole)
                own.setBrush(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                             desktop.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r)));
    widget->setPalette(own);
    widget->setAutoFillBackground(true);
}

} // namespace

CVMenu::CVMenu()
    : ui::Form(QStringLiteral("CVMenu"))
{
    // Initialize
    setWindowTitle(QStringLiteral("Corvane"));
    core::session().MainWindowShown = false;

    auto* layout = new QVBoxLayout(this);
    // The menu must exist before applyLoadRules, which uses the looked-up actions without a null
    // check.
    buildMenu();
    layout->setMenuBar(menuBar_);
    buildWaitingList();
    resize(core::TwipsToPixelsX(kPictureWidthTwips, this), core::TwipsToPixelsY(kDesignHeightTwips, this));

    // Load
    placeOnWorkArea();
    applyLoadRules();
}

CVMenu::~CVMenu() = default;

// Walks the item table once, in order. A submenu must stand before the items that name it as
// parent, because the parent is looked up among the menus made so far. A submenu without a parent
// goes on the menu bar, but a separator or command needs one.
void CVMenu::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    keepDesktopPalette(menuBar_);
    for (const MenuItem& item : menuItems()) {
        const QString control = QString::fromLatin1(item.control);
        const QString caption = QString::fromLatin1(item.caption);
        QMenu* parentMenu = *item.parent ? menus_.value(QString::fromLatin1(item.parent)) : nullptr;
        QAction* action = nullptr;
        if (item.action == MenuAction::Submenu) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar_->addMenu(caption);
            menu->setObjectName(control);
            // the help topic of the top-level menu the item lies in
            menu->setProperty("helpContext", item.helpContext ? item.helpContext
                                                              : (parentMenu ? parentMenu->property("helpContext")
                                                                            : QVariant(0)));
            // Lets eventFilter see F1 while this menu is open.
            menu->installEventFilter(this);
            menus_.insert(control, menu);
            action = menu->menuAction();
        } else if (item.action == MenuAction::Separator) {
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu->addAction(caption);
            // The handler keeps a reference to the table's item, not a copy, so the table must
            // outlive the window.
            connect(action, &QAction::triggered, this, [this, &item] { runItem(item); });
        }
        action->setObjectName(control);
        // Submenus are entered here too, through their menu action, so the rules can hide or
        // disable them like any other item.
        items_.insert(control, action);
    }
}

void CVMenu::buildWaitingList()
{
    // The cast relies on the constructor having installed a QVBoxLayout before this call.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);

    model_ = new WaitingListModel(this);
    grdWaitingList = new QTableView(this);
    grdWaitingList->setObjectName(QStringLiteral("grdWaitingList"));
    grdWaitingList->setModel(model_);
    grdWaitingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWaitingList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdWaitingList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of stepping through the cells.
    grdWaitingList->setTabKeyNavigation(false);
    grdWaitingList->setWordWrap(false);
    grdWaitingList->verticalHeader()->hide();
    grdWaitingList->verticalHeader()->setDefaultSectionSize(grdWaitingList->fontMetrics().height() + 6);
    grdWaitingList->horizontalHeader()->setHighlightSections(false);
    grdWaitingList->horizontalHeader()->setSectionsClickable(false);
    grdWaitingList->horizontalHeader()->setStretchLastSection(true);
    grdWaitingList->setColumnHidden(WaitingListModel::ColID, true);
    grdWaitingList->setColumnHidden(WaitingListModel::ColClientID, true);
    grdWaitingList->installEventFilter(this);
    // Mouse events reach the view's viewport, not the view itself, so double clicks need this
    // second filter.
    grdWaitingList->viewport()->installEventFilter(this);
    // the header row is no entry
    connect(grdWaitingList->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [] {
        ui::MsgBox(QStringLiteral("Double click on the name you wish to process."), ui::vbInformation);
    });
    layout->addWidget(grdWaitingList, 1);

    chkMineOnly = new QCheckBox(QStringLiteral("Show Mine and Unassigned Only"), this);
    chkMineOnly->setObjectName(QStringLiteral("chkMineOnly"));
    // clicked comes from the user's choice only; setting the box from code does not read the list
    // again.
    connect(chkMineOnly, &QCheckBox::clicked, this, [this] { RefreshWaitingList(); });
    layout->addWidget(chkMineOnly);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // hidden until the one-time initialisation chooses the layout
    lblCaption->hide();
    grdWaitingList->hide();
    chkMineOnly->hide();
}

QAction* CVMenu::menuItem(const QString& control) const { return items_.value(control); }

QMenu* CVMenu::submenu(const QString& control) const { return menus_.value(control); }

// An unknown, disabled or hidden item is passed over silently.
void CVMenu::chooseMenuItem(const QString& control)
{
    if (QAction* a = menuItem(control); a && a->isEnabled() && a->isVisible())
        a->trigger();
}

void CVMenu::placeOnWorkArea()
{
    // A minimized, maximized or full-screen window is left alone, as moving it would disturb that
    // state.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft());
}

void CVMenu::applyLoadRules()
{
    const core::Session& s = core::session();
    // These items are hidden once, at construction, and the activation rules touch only the
    // enabled state and the text, so a hidden item stays hidden for the life of the window. The
    // statistics purge is reached only for an administrator with both the waiting list and the
    // statistics switched on; a setting that cannot be read counts as off.
    if (!s.IsAdministrator) {
        for (const char* c : {"CV_LockQueue", "CV_ApplicationSetup", "CV_Photo_Usage"})
            menuItem(QString::fromLatin1(c))->setVisible(false);
    } else if (core::SettingOr(false, core::GetUseWaitingList) && core::SettingOr(false, core::GetTrackProcessingStats)) {
        PurgeProcessingStats();
    }
    if (!s.IsAccess) {
        for (const char* c : {"CV_Compact", "CV_ListCurrentUsers", "CV_ConfirmDataStructure"})
            menuItem(QString::fromLatin1(c))->setVisible(false);
    }
    for (const MenuItem& item : menuItems())
        items_.value(QString::fromLatin1(item.control))->setEnabled(itemAvailable(item));
}

void CVMenu::onActivate() { Form_Activate(); }

void CVMenu::Form_Activate()
{
    // the initialisation yields to window events, which may activate the
    // window again meanwhile
    if (activating_)
        return;
    activating_ = true;
    placeOnWorkArea();
    core::Session& s = core::session();
    if (!s.MainWindowInitialized)
        InitializeMainWindow();
    // Set after the initialisation, so the session does not report the window as shown while its
    // layout is still being chosen.
    s.MainWindowShown = true;
    // Must follow the initialisation, since one rule depends on whether the grid is shown.
    applyActivationRules();
    activating_ = false;
}

void CVMenu::applyActivationRules()
{
    // items whose windows or commands have been registered since
    for (const MenuItem& item : menuItems())
        items_.value(QString::fromLatin1(item.control))->setEnabled(itemAvailable(item));

    // Can only narrow what itemAvailable allowed: an item disabled in the loop above stays
    // disabled even when its rule holds. The loop has to run first, or an item switched off by an
    // earlier activation could never come back.
    auto enableIf = [this](const char* control, bool rule) {
        QAction* a = menuItem(QString::fromLatin1(control));
        a->setEnabled(a->isEnabled() && rule);
    };
    enableIf("CV_Case_Document_Types", !core::session().WordVersion.isEmpty());
    enableIf("CV_Types_Of_Ethnicities", core::SettingOr(false, core::GetTrackEthnicity));
    // Asks whether the grid would show if this window did, so the answer is right even while the
    // window itself is hidden.
    enableIf("CV_WaitingListPurposes", grdWaitingList->isVisibleTo(this));

    // Read at each activation, so a changed term appears without a restart. The ampersand marks
    // the access key: the fallback gives "&Agency Reports", with A underlined.
    const QString agency = core::SettingOr(QStringLiteral("&Agency"), core::GetAgencyMenuTerm);
    const QString agencies = core::SettingOr(QStringLiteral("&Agencies"), core::GetAgenciesMenuTerm);
    menuItem(QStringLiteral("CV_AgencyReports"))->setText(agency + QStringLiteral(" Reports"));
    for (const char* c : {"CVAgencies", "CV_CombineAgencies", "CV_ExportAgencies"})
        menuItem(QString::fromLatin1(c))->setText(agencies);
}

// Chooses the picture or the list layout from the setting. It may run again on a window that
// already has the other layout, so each branch sets the palette, the size and the visibility of
// the controls anew.
void CVMenu::InitializeMainWindow()
{
    if (!core::SettingOr(false, core::GetUseWaitingList)) {
        QPalette black;
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        // Takes off the frame, so the outer width is the designed one. At 96 dpi 7485 twips are
        // 499 pixels; with a frame 16 pixels wider than the client area, the client width becomes
        // 483.
        resize(core::TwipsToPixelsX(kPictureWidthTwips, this) - (frameGeometry().width() - width()), height());
        Timer1->stop(); // the list was switched off since the last initialisation
        lblCaption->hide();
        grdWaitingList->hide();
        chkMineOnly->hide();
        {
            ui::WaitCursor hourglass;
            core::LoadPictureIntoForm(platform::programDataFolder() + QStringLiteral("/CV.BMP"), this);
        }
    } else {
        QPalette plain;
        plain.setColor(QPalette::Window, plain.color(QPalette::Base));
        setPalette(plain);
        setAutoFillBackground(true);
        int width = 0;
        for (int c = 0; c < WaitingListModel::kColumns; ++c) {
            int twips = kColumnTwips[c];
            // Widened by a scroll arrow's width to leave room for a vertical scroll bar.
            if (c == WaitingListModel::ColCheckIn)
                twips += core::GetScrollArrowWidthTwips();
            const int px = core::TwipsToPixelsX(twips, this);
            grdWaitingList->setColumnWidth(c, px);
            // Hidden columns get a width but add nothing to the window. At 96 dpi the shown ones
            // come to 738 pixels (11070 twips), before the scroll arrow's width.
            if (!grdWaitingList->isColumnHidden(c))
                width += px;
        }
        const QMargins m = layout()->contentsMargins();
        // Adds a pixel for each boundary between columns, the grid's frame on both sides and the
        // layout's margins.
        width += (WaitingListModel::kColumns - 1) + 2 * grdWaitingList->frameWidth() + m.left() + m.right();
        resize(width, height());
        // Fills the list while the controls are still hidden, so they appear with their content;
        // it also starts the timer.
        RefreshWaitingList();
        lblCaption->show();
        chkMineOnly->show();
        grdWaitingList->show();
        grdWaitingList->setFocus();
    }
    // Set last, so the layout counts as chosen only when it is complete. Clearing the flag makes
    // the next activation choose again.
    core::session().MainWindowInitialized = true;
}

void CVMenu::runItem(const MenuItem& item)
{
    const QString target = QString::fromLatin1(item.target);
    switch (item.action) {
    case MenuAction::Window: OpenMenuWindow(target); break;
    case MenuAction::Report: RunMenuReport(target); break;
    case MenuAction::Command: openMenuTarget(target); break;
    case MenuAction::SummaryByEntryPerson: RunSummaryByEntryPerson(); break;
    case MenuAction::Posting: ConfirmPosting(); break;
    // This reason is not one of the system's, so queryUnload still refuses while other forms are
    // open.
    case MenuAction::Exit: unload(ui::vbFormCode); break;
    case MenuAction::NotYetImplemented: ShowNotYetImplemented(); break;
    case MenuAction::HelpContents: ShowHelpContents(); break;
    case MenuAction::HelpIndex: ShowHelpIndex(); break;
    case MenuAction::WhatsNew: ShowHelpTopic(730); break;
    case MenuAction::Compact: CompactMainDatabase(core::ShowMessageStatus); break;
    case MenuAction::ListCurrentUsers: ListCurrentUsers(); break;
    case MenuAction::Submenu:
    case MenuAction::Separator: break;
    }
}

void CVMenu::showItemHelp(QMenu* menu)
{
    // Zero means neither the menu nor the menus above it have a topic, and F1 then does nothing.
    const int context = menu->property("helpContext").toInt();
    if (context)
        ShowHelpTopic(context);
}

// Returning true swallows the event, and false lets the widget handle it as usual. Only F1 in a
// menu, the three plain command keys in the grid and a double click in its viewport are swallowed.
bool CVMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            showItemHelp(menu);
            return true;
        }
        return false;
    }
    if (watched == grdWaitingList) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            QFont f = grdWaitingList->font();
            // Bold text shows that the grid has the focus and its keys will work.
            f.setBold(event->type() == QEvent::FocusIn);
            grdWaitingList->setFont(f);
            return false;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys with Shift, Ctrl or Alt stay with the grid. The keypad flag is ignored, so
            // Insert and Delete on the number pad work as well.
            if (key->modifiers() & ~Qt::KeypadModifier)
                return false;
            switch (key->key()) {
            case Qt::Key_Insert: AddWaitingListEntry(); return true;
            case Qt::Key_Delete: RemoveWaitingListEntry(); return true;
            case Qt::Key_Space: ProcessWaitingListEntry(); return true;
            default: return false;
            }
        }
        default: return false;
        }
    }
    if (watched == grdWaitingList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Acts on the grid's current row, not on the mouse position.
        ProcessWaitingListEntry();
        return true;
    }
    return false;
}

} // namespace mainwindow
