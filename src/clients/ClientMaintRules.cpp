#include "clients/ClientMaintRules.h"

#include "clients/ClientMaintDuplicates.h"
#include "clients/EntryRules.h"
#include "clients/frmClientMaint.h"
#include "core/FocusEvents.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace clients {

ClientMaintRules::ClientMaintRules(frmClientMaint& window)
    : QObject(nullptr), w_(window)
{
    for (QLineEdit* box : w_.findChildren<QLineEdit*>()) {
        switch (ClientBoxTypingRule(box->objectName())) {
        case TypingRule::ProperCase:
            QObject::connect(box, &QLineEdit::textEdited, &w_, [box] { core::ProperCaseText(box); });
            break;
        case TypingRule::UpperCase:
        case TypingRule::DigitsOnly:
            box->installEventFilter(this);
            break;
        default:
            break;
        }
    }
    core::OnLostFocus(w_.Text16, [this] { Text16_LostFocus(); });
    core::OnLostFocus(w_.txtSSN, [this] { txtSSN_LostFocus(); });
    core::OnLostFocus(w_.Text4, [this] { Text4_LostFocus(); });
    for (QLineEdit* box : {w_.Text4, w_.Text18})
        core::SelectAllOnFocus(box);
}

void ClientMaintRules::Text16_LostFocus()
{
    if (!w_.cancelPressed())
        w_.duplicates().CheckDuplicateBirthdate();
}

void ClientMaintRules::txtSSN_LostFocus()
{
    if (w_.cancelPressed() || !w_.IsSSNValid())
        return;
    w_.ShowSSNOptions();
    w_.txtSSN->setText(w_.txtSSN->text().trimmed());
    if (!w_.txtSSN->text().isEmpty() && !w_.DataCombo1->boundText().isNullOrEmpty())
        w_.duplicates().CheckDuplicateSSN();
}

void ClientMaintRules::Text4_LostFocus()
{
    QString grade = w_.Text4->text();
    const QString problem = GradeProblem(grade);
    w_.Text4->setText(grade);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbInformation);
        w_.Text4->setFocus();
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
    if (rule == TypingRule::UpperCase && key->text() != key->text().toUpper()) {
        box->insert(key->text().toUpper());
        return true;
    }
    if (rule == TypingRule::DigitsOnly)
        for (const QChar c : key->text())
            if (!c.isDigit() || c.unicode() > 0x7F) {
                QApplication::beep();
                return true;
            }
    return false;
}

} // namespace clients
