/*
 * Applies the entry rules of the client window as the user types and as boxes are left. A typing
 * rule is found from a box's object name, so the name must be set before the box is handed over.
 * Proper case works on the text after an edit, while upper case and digits work on the key press
 * before it reaches the box. The checks on leaving ask the window through callbacks.
 */
#include "clients/ClientMaintRules.h"

#include "clients/EntryRules.h"
#include "core/FocusEvents.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace clients {

ClientMaintRules::ClientMaintRules(Parts parts) : QObject(nullptr), c_(std::move(parts))
{
    // Finds the line boxes that exist now; those of pages made later come through boxMade.
    for (QLineEdit* box : c_.window->findChildren<QLineEdit*>())
        boxMade(box);
    core::OnLostFocus(c_.Text16, [this] { Text16_LostFocus(); });
    core::OnLostFocus(c_.txtSSN, [this] { txtSSN_LostFocus(); });
    core::OnLostFocus(c_.Text4, [this] { Text4_LostFocus(); });
    for (QLineEdit* box : {c_.Text4, c_.Text18})
        core::SelectAllOnFocus(box);
}

void ClientMaintRules::boxMade(QLineEdit* box)
{
    switch (ClientBoxTypingRule(box->objectName())) {
    case TypingRule::ProperCase:
        // textEdited comes from the user's edits and not from setText, so a loaded record keeps
        // its case.
        QObject::connect(box, &QLineEdit::textEdited, c_.window, [box] { core::ProperCaseText(box); });
        break;
    case TypingRule::UpperCase:
    case TypingRule::DigitsOnly:
        box->installEventFilter(this);
        break;
    default:
        break;
    }
}

void ClientMaintRules::Text16_LostFocus()
{
    // Leaving the box by way of Cancel must not bring up a question about the entry.
    if (!c_.cancelPressed())
        c_.checkDuplicateBirthdate();
}

void ClientMaintRules::txtSSN_LostFocus()
{
    if (c_.cancelPressed() || !c_.ssnValid())
        return;
    c_.showSSNOptions();
    // Trimmed before the test, so a box holding just blanks counts as empty and no duplicate is
    // looked for.
    c_.txtSSN->setText(c_.txtSSN->text().trimmed());
    if (!c_.txtSSN->text().isEmpty() && !c_.DataCombo1->boundText().isNullOrEmpty())
        c_.checkDuplicateSSN();
}

void ClientMaintRules::Text4_LostFocus()
{
    QString grade = c_.Text4->text();
    // The check works on a local copy that is written back, so a change it makes shows before the
    // message.
    const QString problem = GradeProblem(grade);
    c_.Text4->setText(grade);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbInformation);
        c_.Text4->setFocus();
    }
}

bool ClientMaintRules::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() != QEvent::KeyPress || !box)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().isEmpty() || key->text().front().isNull() || key->text().front() < u' ')
        return false; // keys that type nothing, and Backspace
    const TypingRule rule = ClientBoxTypingRule(box->objectName());
    // A typed "a" is inserted as "A" and the key press ends here; a typed "A" passes on untouched.
    // insert also replaces selected text, as typing does.
    if (rule == TypingRule::UpperCase && key->text() != key->text().toUpper()) {
        box->insert(key->text().toUpper());
        return true;
    }
    // isDigit accepts digits of other scripts too; the bound 0x7F narrows it to 0 to 9.
    if (rule == TypingRule::DigitsOnly)
        for (const QChar c : key->text())
            if (!c.isDigit() || c.unicode() > 0x7F) {
                QApplication::beep();
                return true;
            }
    return false;
}

} // namespace clients
