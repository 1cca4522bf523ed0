#pragma once
// The controls that windows make alike: a control named as the window names
// it, text, date and code boxes, prompts and buttons, OK and Cancel, and the
// four stamp labels.
#include <QString>
#include <Qt>

#include <array>
#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace core {

// `w`, named `name` (the name a test or a tab order finds it by).
template <class W> W* Named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
// A text box named `name`, limited to `maxLength` characters when given.
QLineEdit* MakeLineBox(QWidget* parent, const QString& name, int maxLength = 0);
// MakeLineBox for each row: `box` gets the box named `name`.
struct LineBoxSpec {
    QLineEdit*& box;
    const char* name;
    int maxLength = 0;
};
void MakeLineBoxes(QWidget* parent, std::initializer_list<LineBoxSpec> boxes);
// A data list box named `name`, at least `minWidth` wide when given.
ui::DataCombo* MakeDataCombo(QWidget* parent, const QString& name, int minWidth = 0);
// A date box named `name` holding `text`, sized by SizeAsDateBox.
QLineEdit* MakeDateBox(QWidget* parent, const QString& name, int minWidth = 110, const QString& text = {});
// Fixes `box`'s width to a date in the workstation's longest short form
// ("30 Sep 2026"), at least `minWidth`.
void SizeAsDateBox(QLineEdit* box, int minWidth = 110);

// A list of codes: a list box over its own list control in the main
// database, showing `listField` and bound to `boundField`. The control stays
// on `emptySql` until the window reads it; its data errors are left out and
// put it back on `emptySql`.
struct CodeComboSpec {
    QString comboName;
    QString sourceName;
    QString emptySql;
    QString listField;
    QString boundField;
    int minWidth = 0;
    int cacheSize = 25;
};
struct CodeCombo {
    ui::DataCombo* combo;
    ui::DataSource* source;
};
CodeCombo MakeCodeCombo(QWidget* parent, const CodeComboSpec& spec);

// A button with `text` (its "&" marks the access key), named `name`.
QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& name);
// MakeButton for a button that Enter does not press when it has the focus.
QPushButton* MakeNonDefaultButton(QWidget* parent, const QString& text, const QString& name);
// A row of `buttons` at its right end.
QHBoxLayout* ButtonsAtRight(std::initializer_list<QWidget*> buttons);
// The prompt before a control: a plain label with `text`.
QLabel* MakePrompt(QWidget* parent, const QString& text);

// A tab widget named `name` whose bar AddTabs fills measuring no tab: a tab
// bar lays out all its tabs at each insertion, so the tabs are measured once,
// when the bar is first laid out.
QTabWidget* MakeTabs(QWidget* parent, const QString& name);
// The pages as the tabs of an empty `tabs`, in their order, each with its
// title; the page at `shown` is the one shown. The titles are given once
// every page is in. The shown page goes in first, the others then hidden: a
// tab widget shows the first page it gets, which would make a page made when
// first shown (core::LazyPage).
struct TabPage {
    QWidget* page;
    QString title;
};
void AddTabs(QTabWidget* tabs, std::initializer_list<TabPage> pages, int shown = 0);

// A window's OK and Cancel, named OkButton and CancelButton. A window (or
// its controls) holds them by deriving from it.
struct OkCancelButtons {
    // `okText` and "Cancel" on `parent`.
    void makeOkCancel(QWidget* parent, const QString& okText = QStringLiteral("&OK"));

    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

// The labels of the four stamps (created by, date created, updated by, last
// updated), named `name`_0 .. _3, each wide enough for a date and time.
void MakeStampLabels(QWidget* parent, QLabel* (&labels)[4], const QString& name);
// Names the four stamp labels `name`_0 .. _3.
void NameStampLabels(QLabel* const (&labels)[4], const QString& name);

// The foot of a detail window: OK and Cancel, the four stamp labels and
// their captions, "Date Created:" and the update's.
struct Footer {
    QPushButton* ok;
    QPushButton* cancel;
    QLabel* createdCaption;
    QLabel* updatedCaption;
    std::array<QLabel*, 4> stamps;
};
// OK and Cancel (makeOkCancel), MakeStampLabels into `labels` and the two captions.
Footer MakeFooter(QWidget* parent, QLabel* (&labels)[4], const QString& name,
                  const QString& updatedCaption = QStringLiteral("Last Updated:"));

// Where each stamp label stands under the captions: `rows[i]` is label i's
// row (0 date created, 1 created by, 2 last updated, 3 updated by).
using StampRows = std::array<int, 4>;
// MakeStampLabels' order: created by, date created, updated by, last updated.
inline constexpr StampRows kStampRows{1, 0, 3, 2};

// The stamps down `grid` from `row`: the captions in `column` beside the
// dates, the labels in the column after, all with `align`.
void AddStampsDown(QGridLayout* grid, const Footer& footer, int row, int column, const StampRows& rows = kStampRows,
                   Qt::Alignment align = {});
// The stamps across the foot of `layout`, each caption before its date over
// its user and the two side by side; OK and Cancel at the right under them.
void AddFooterAcross(QBoxLayout* layout, const Footer& footer, const StampRows& rows = kStampRows);

} // namespace core
