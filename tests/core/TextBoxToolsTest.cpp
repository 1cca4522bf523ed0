/*
 * Checks the helpers for text boxes and forms: capitalising words, selecting the whole text and
 * disabling input controls. They run on real Qt widgets that are never shown, so what is checked
 * is the state left in the widget: text, caret, selection and enabled flag.
 */
#include "core/TextBoxTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(ProperCase, CapitalisesTheFirstLetterAndEveryLetterAfterABlank)
{
    // Letters are only ever raised, never lowered, so "mcDONALD" keeps its capitals. Only a blank
    // starts a new word: the letters after an apostrophe or a hyphen stay as typed, and double
    // blanks are kept.
    const struct {
        const char* typed;
        const char* proper;
    } cases[] = {
        {"mcDONALD smith", "McDONALD Smith"}, {"ann  lee", "Ann  Lee"}, {"o'brien-jones", "O'brien-jones"},
        {" leading blank", " Leading Blank"}, {"", ""},                 {"élan vital", "Élan Vital"},
        {"123 main st", "123 Main St"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::ProperCase(QString::fromUtf8(c.typed)), QString::fromUtf8(c.proper)) << c.typed;
}

TEST(ProperCaseText, RewritesTheBoxAndKeepsTheCaret)
{
    QLineEdit line(QStringLiteral("ann  lee"));
    // QLineEdit::setText moves the caret to the end, so a rewrite must put it back or typing in
    // mid-text would jump.
    line.setCursorPosition(3);
    core::ProperCaseText(&line);
    EXPECT_EQ(line.text(), "Ann  Lee");
    EXPECT_EQ(line.cursorPosition(), 3);

    // called from the box's own change signal it settles after one rewrite
    int changes = 0;
    // The rewrite emits textChanged again from inside this handler. "new name" is the first change
    // and "New Name" the second; the nested call finds nothing left to alter, which ends the
    // recursion.
    QObject::connect(&line, &QLineEdit::textChanged, [&] {
        ++changes;
        core::ProperCaseText(&line);
    });
    line.setText(QStringLiteral("new name"));
    EXPECT_EQ(line.text(), "New Name");
    EXPECT_EQ(changes, 2);

    QPlainTextEdit notes(QStringLiteral("first line\nsecond line"));
    QTextCursor c = notes.textCursor();
    c.setPosition(5);
    notes.setTextCursor(c);
    core::ProperCaseText(&notes);
    // A line break does not count as a blank, so "second" keeps its small letter.
    EXPECT_EQ(notes.toPlainText(), "First Line\nsecond Line");
    EXPECT_EQ(notes.textCursor().position(), 5);
}

TEST(SelectAllText, SelectsTheWholeText)
{
    QLineEdit line(QStringLiteral("(Enter Name Info and press ENTER)"));
    core::SelectAllText(&line);
    EXPECT_EQ(line.selectedText(), line.text());
    EXPECT_EQ(line.selectionStart(), 0);
}

TEST(DisableInputControls, DisablesOnlyTheInputControls)
{
    QWidget window;
    auto* frame = new QGroupBox(&window);
    auto* text = new QLineEdit(frame);
    auto* memo = new QPlainTextEdit(&window);
    auto* check = new QCheckBox(&window);
    auto* option = new QRadioButton(frame);
    auto* dataCombo = new QComboBox(&window);
    // This property alone sets the combo box that is disabled apart from the plain one that is
    // not.
    dataCombo->setProperty(core::kDataBoundProperty, true);
    auto* plainCombo = new QComboBox(&window);
    auto* editableCombo = new QComboBox(&window);
    editableCombo->setEditable(true);
    auto* button = new QPushButton(&window);
    auto* label = new QLabel(&window);
    auto* grid = new QTableView(&window);
    auto* rich = new QTextEdit(&window);
    auto* date = new QDateEdit(&window);

    core::DisableInputControls(&window);

    for (QWidget* w : std::initializer_list<QWidget*>{text, memo, check, option, dataCombo})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    // The frame must stay enabled itself, since Qt disables the children of a disabled parent; its
    // text box and option are reached one by one.
    for (QWidget* w : std::initializer_list<QWidget*>{frame, plainCombo, editableCombo, button, label, grid, rich, date})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    // An editable combo box and a date box each hold a QLineEdit of their own, which a search for
    // line edits would also find; it must be left alone.
    EXPECT_TRUE(editableCombo->lineEdit()->isEnabled());
    EXPECT_TRUE(date->findChild<QLineEdit*>()->isEnabled());
}

} // namespace
