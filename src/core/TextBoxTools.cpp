/*
 * Works on the text of a text box and switches the input controls of a window on and off. The text
 * functions take a plain QWidget and find its kind by cast, so null or a widget of another kind
 * passes through without effect. Disabling and enabling share one walk over the window's
 * descendants.
 */
#include "core/TextBoxTools.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace core {

void SelectAllText(QWidget* textBox)
{
    if (auto* line = qobject_cast<QLineEdit*>(textBox))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        plain->selectAll();
}

QString ProperCase(const QString& text)
{
    QString out = text;
    // Only a blank starts a new word, so "ann-marie lee" becomes "Ann-marie Lee". Characters are
    // replaced one for one, which keeps the length and with it the caret positions valid.
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || out.at(i - 1) == u' ')
            out[i] = out.at(i).toUpper();
    return out;
}

void ProperCaseText(QWidget* textBox)
{
    if (auto* line = qobject_cast<QLineEdit*>(textBox)) {
        const QString proper = ProperCase(line->text());
        if (proper == line->text())
            return;
        // setText moves the caret to the end, so its position is read first.
        const int caret = line->cursorPosition();
        line->setText(proper);
        line->setCursorPosition(caret);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox)) {
        const QString text = plain->toPlainText();
        const QString proper = ProperCase(text);
        if (proper == text)
            return;
        const int caret = plain->textCursor().position();
        plain->setPlainText(proper);
        // textCursor() returns a copy; the moved cursor takes effect only through setTextCursor.
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(caret);
        plain->setTextCursor(cursor);
    }
}

namespace {

void setInputControlsEnabled(QWidget* window, bool enabled)
{
    if (!window)
        return;
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // A combo box without the property reads as false and is left alone.
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
                           || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
                           || (qobject_cast<QComboBox*>(w) && w->property(kDataBoundProperty).toBool());
        // the line edit inside a combo box, date box or up-down belongs to it
        if (qobject_cast<QLineEdit*>(w)
            && (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
            continue;
        if (input)
            w->setEnabled(enabled);
    }
}

} // namespace

void DisableInputControls(QWidget* window) { setInputControlsEnabled(window, false); }

void EnableInputControls(QWidget* window) { setInputControlsEnabled(window, true); }

} // namespace core
