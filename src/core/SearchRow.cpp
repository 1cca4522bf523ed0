/*
 * Builds the search row of a list window, wires its two buttons to the form, and fills the box
 * with a selected hint.
 */
#include "core/SearchRow.h"

#include "core/WindowParts.h"
#include "platform/ui/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

QPushButton* SearchRow::makeSearchRow(ui::Form* form, const QString& refreshName)
{
    Label1 = Named(new QLabel(QStringLiteral("Search For:"), form), QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Text1 = Named(new QLineEdit(form), QStringLiteral("Text1"));
    Text1->setMinimumWidth(230);
    // The form sees the box's events before the box does, through its eventFilter.
    Text1->installEventFilter(form);
    QPushButton* refresh = MakeButton(form, QStringLiteral("Refresh"), refreshName);
    cmdClose = MakeButton(form, QStringLiteral("Close"), QStringLiteral("cmdClose"));
    cmdClose->hide(); // only Esc reaches it
    form->setDefaultButton(refresh);
    form->setCancelButton(cmdClose);
    // With the form as context, the connection ends when the form is destroyed.
    QObject::connect(cmdClose, &QPushButton::clicked, form, [form] { form->unload(); });
    return refresh;
}

void SearchRow::showSearchHint(const char* hint)
{
    Text1->setText(QString::fromLatin1(hint));
    Text1->selectAll();
}

} // namespace core
