/*
 * Splits a comma-separated table list into entries of a combo box, taking the square brackets off
 * each; an empty item between two commas is still added, as a blank entry.
 */
#include "reports/CrystalTables.h"

#include "platform/ui/MsgBox.h"

#include <QComboBox>

namespace reports {

void GetCrystalTables(const QString& tables, QComboBox* list)
{
    if (tables.isEmpty()) {
        ui::MsgBox(QStringLiteral("List of selectable tables not passed to GetCrystalTables"), ui::vbCritical);
        return;
    }
    for (const QString& item : tables.split(u',')) {
        QString name = item.trimmed();
        if (name.startsWith(u'['))
            name.remove(0, 1);
        if (name.endsWith(u','))
            name.chop(1);
        if (name.endsWith(u']'))
            name.chop(1);
        list->addItem(name);
    }
}

} // namespace reports
