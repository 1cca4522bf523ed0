/*
 * Makes the controls that windows share, from single boxes and buttons to code lists, tab widgets
 * and the foot of a detail window. The Make functions create controls on the given parent and hand
 * them back, while the Add functions place finished parts in a layout or tab widget. A footer is
 * made first and its stamps then go either down a grid or across the foot of a layout.
 */
#include "core/WindowParts.h"

#include "core/DataControls.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/LineSizes.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/ValueText.h"

#include <algorithm>

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace core {

QLineEdit* MakeLineBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = Named(new ui::LineEdit(parent), name);
    // With 0 or less the box keeps the limit it was made with.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

void MakeLineBoxes(QWidget* parent, std::initializer_list<LineBoxSpec> boxes)
{
    // The row is const, but its `box` is a reference, so the assignment reaches the caller's own
    // pointer.
    for (const LineBoxSpec& b : boxes)
        b.box = MakeLineBox(parent, QString::fromLatin1(b.name), b.maxLength);
}

ui::DataCombo* MakeDataCombo(QWidget* parent, const QString& name, int minWidth)
{
    auto* combo = Named(new ui::DataCombo(parent), name);
    if (minWidth > 0)
        combo->setMinimumWidth(minWidth);
    return combo;
}

QLineEdit* MakeDateBox(QWidget* parent, const QString& name, int minWidth, const QString& text)
{
    auto* box = Named(new ui::LineEdit(text, parent), name);
    SizeAsDateBox(box, minWidth);
    return box;
}

void SizeAsDateBox(QLineEdit* box, int minWidth)
{
    // A date 80 pixels wide gives 104, so a minimum of 110 wins; one of 100 pixels gives 124 and
    // is used.
    box->setFixedWidth(std::max(ui::LineSizes::advance(*box, QStringLiteral("30 Sep 2026")) + 24, minWidth));
}

CodeCombo MakeCodeCombo(QWidget* parent, const CodeComboSpec& spec)
{
    auto* combo = MakeDataCombo(parent, spec.comboName, spec.minWidth);
    auto* source = new ui::DataSource(spec.sourceName, parent);
    // Captures the spec by value because the error handler keeps this lambda long after the call
    // has returned.
    const auto prepare = [source, spec] {
        SetupDataControl(*source, ConnectionStringOf(ControlDatabase::Main), spec.emptySql, ui::DataSource::adUseClient,
                         spec.cacheSize);
    };
    prepare();
    // With `parent` as context the connection ends when the parent is destroyed. The error number
    // decides whether the message is suppressed, and the source is set up anew either way.
    QObject::connect(source, &ui::DataSource::error, parent, [prepare](int number, const QString&, bool* cancelDisplay) {
        *cancelDisplay = IgnoreDataControlError(number);
        prepare();
    });
    combo->setRowSource(source, spec.listField, spec.boundField);
    return {combo, source};
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& name)
{
    return Named(new ui::PushButton(text, parent), name);
}

QPushButton* MakeNonDefaultButton(QWidget* parent, const QString& text, const QString& name)
{
    QPushButton* b = MakeButton(parent, text, name);
    // A push button inside a QDialog is auto-default unless told otherwise.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* ButtonsAtRight(std::initializer_list<QWidget*> buttons)
{
    // The row has no parent yet; the layout it is added to takes it over.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

QLabel* MakePrompt(QWidget* parent, const QString& text) { return new ui::PromptLabel(text, parent); }

namespace {

// A tab bar lays out all its tabs at each insertion (to find the tab under
// the pointer), measuring each: while `filling`, a tab measures nothing.
class FillingTabBar final : public ui::TabBar {
public:
    using ui::TabBar::TabBar;
    bool filling = false;

protected:
    QSize tabSizeHint(int index) const override { return filling ? QSize(0, 0) : ui::TabBar::tabSizeHint(index); }
    QSize minimumTabSizeHint(int index) const override
    {
        return filling ? QSize(0, 0) : QTabBar::minimumTabSizeHint(index);
    }
};

class Tabs final : public QTabWidget {
public:
    explicit Tabs(QWidget* parent)
        : QTabWidget(parent)
    {
        // as the tab widget's own bar
        auto* bar = new FillingTabBar(this);
        // The name is copied while tabBar() still returns the original bar. The new bar must be
        // set before the first tab is added, as QTabWidget requires.
        bar->setObjectName(tabBar()->objectName());
        bar->setDrawBase(false);
        setTabBar(bar);
    }
};

} // namespace

QTabWidget* MakeTabs(QWidget* parent, const QString& name) { return Named(new Tabs(parent), name); }

void AddTabs(QTabWidget* tabs, std::initializer_list<TabPage> pages, int shown)
{
    // Null for a tab widget that MakeTabs did not make; its tabs are then added in the same way,
    // but measured as usual.
    auto* bar = dynamic_cast<FillingTabBar*>(tabs->tabBar());
    if (bar)
        bar->filling = true;
    const TabPage* p = pages.begin();
    const int count = int(pages.size());
    // `pages` must not be empty and `shown` must be a valid index, as neither is checked. With
    // four pages and `shown` 2, page 2 goes in alone, pages 0 and 1 are inserted before it at
    // their own indexes, and page 3 is appended. The current tab moves along with page 2.
    tabs->addTab(p[shown].page, QString());
    for (int i = 0; i < shown; ++i)
        tabs->insertTab(i, p[i].page, QString());
    for (int i = shown + 1; i < count; ++i)
        tabs->addTab(p[i].page, QString());
    // Switched off before the titles are set, so that the next layout measures the real sizes.
    if (bar)
        bar->filling = false;
    // each title lays the tabs out again only once the bar is shown
    for (int i = 0; i < count; ++i)
        tabs->setTabText(i, p[i].title);
}

void OkCancelButtons::makeOkCancel(QWidget* parent, const QString& okText)
{
    OkButton = MakeButton(parent, okText, QStringLiteral("OkButton"));
    CancelButton = MakeButton(parent, QStringLiteral("Cancel"), QStringLiteral("CancelButton"));
}

void MakeStampLabels(QWidget* parent, QLabel* (&labels)[4], const QString& name)
{
    // The loop variable is a reference to the pointer, so the new labels land in the caller's
    // array, which must be filled before the naming below.
    for (QLabel*& label : labels) {
        label = new QLabel(parent);
        ui::keepRoomForDateTime(*label);
    }
    NameStampLabels(labels, name);
}

void NameStampLabels(QLabel* const (&labels)[4], const QString& name)
{
    // arg() works on the suffix alone, so a "%1" within `name` would stay as it is.
    for (int i = 0; i < 4; ++i)
        labels[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
}

Footer MakeFooter(QWidget* parent, QLabel* (&labels)[4], const QString& name, const QString& updatedCaption)
{
    // This holder is only local; the buttons themselves belong to `parent` and live on in the
    // returned footer.
    OkCancelButtons buttons;
    buttons.makeOkCancel(parent);
    MakeStampLabels(parent, labels, name);
    return {buttons.OkButton,
            buttons.CancelButton,
            MakePrompt(parent, QStringLiteral("Date Created:")),
            MakePrompt(parent, updatedCaption),
            {labels[0], labels[1], labels[2], labels[3]}};
}

void AddStampsDown(QGridLayout* grid, const Footer& footer, int row, int column, const StampRows& rows, Qt::Alignment align)
{
    grid->addWidget(footer.createdCaption, row, column, align);
    // The captions stand two rows apart, level with the dates. With `row` 5 and kStampRows, labels
    // 0 to 3 go to rows 6, 5, 8 and 7, so the dates (1 and 3) are beside the captions in rows 5
    // and 7.
    grid->addWidget(footer.updatedCaption, row + 2, column, align);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(footer.stamps[i], row + rows[i], column + 1, align);
}

void AddFooterAcross(QBoxLayout* layout, const Footer& footer, const StampRows& rows)
{
    // rows 0 and 1 go in the first pair of columns, 2 and 3 in the second
    auto* stamps = new QGridLayout;
    stamps->addWidget(footer.createdCaption, 0, 0);
    stamps->addWidget(footer.updatedCaption, 0, 2);
    // With kStampRows label 0 has row 1 and goes to grid row 1, column 1; label 3 has row 2 and
    // goes to grid row 0, column 3, beside the second caption.
    for (int i = 0; i < 4; ++i)
        stamps->addWidget(footer.stamps[i], rows[i] % 2, rows[i] < 2 ? 1 : 3);
    // The two label columns share the spare width equally, and the captions take only what they
    // need.
    stamps->setColumnStretch(1, 1);
    stamps->setColumnStretch(3, 1);
    layout->addLayout(stamps);
    layout->addLayout(ButtonsAtRight({footer.ok, footer.cancel}));
}

} // namespace core
