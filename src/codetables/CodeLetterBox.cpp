/*
 * Checks a one-letter code against its table when the box loses focus, and returns the focus to
 * the box if the code is taken.
 */
#include "codetables/CodeLetterBox.h"

#include "codetables/TypeCodes.h"
#include "core/DetailWindowBase.h"
#include "core/FocusEvents.h"

#include <QLineEdit>

namespace codetables {

bool CheckCodeUnique(QLineEdit* box, const QString& table, int id)
{
    const std::optional<QString> owner = CodeTakenBy(table, box->text(), id);
    if (!owner)
        return true;
    ShowCodeTaken(*owner);
    box->setFocus();
    return false;
}

void WatchCodeLetter(core::DetailWindowBase* window, QLineEdit* box, const QString& table)
{
    box->setMaxLength(1);
    core::OnLostFocus(box, [window, box, table] {
        // Leaving the box by Cancel, or in a read-only window, must not raise the message.
        if (!window->cancelPressed() && window->editable())
            CheckCodeUnique(box, table, window->DataID());
    });
}

} // namespace codetables
