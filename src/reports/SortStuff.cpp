/*
 * Parses a comma-separated sort list and adds each item to an opened report as a sort field. Table
 * and field names are matched against the report's own lists before anything is added.
 */
#include "reports/SortStuff.h"

#include "platform/report/Report.h"
#include "platform/ui/MsgBox.h"

namespace reports {

SortItem parseSortItem(const QString& item)
{
    SortItem out;
    out.field = item.trimmed();
    const auto endsWithWord = [&out](const char* word) {
        const QString w = QLatin1String(word);
        return out.field.size() > w.size() && out.field.right(w.size()).compare(w, Qt::CaseInsensitive) == 0;
    };
    if (endsWithWord(" DESC")) {
        out.descending = true;
        out.field.chop(5);
    } else if (endsWithWord(" ASC"))
        out.field.chop(4);
    // Drops blanks left between the field and its direction once the word is cut off.
    out.field = out.field.trimmed();
    return out;
}

void SetSortStuff(report::Report& rpt, const QString& sortInfo, bool supercede)
{
    if (sortInfo.isEmpty())
        return;
    // Deletes from the last index down, because removing a field shifts the ones after it.
    if (supercede)
        for (int i = int(rpt.SortFields().size()) - 1; i >= 0; --i)
            rpt.DeleteSortField(i);
    for (const QString& raw : sortInfo.split(u',')) {
        if (raw.trimmed().isEmpty())
            continue;
        const SortItem item = parseSortItem(raw);
        // the table: from the second character up to the first point
        const qsizetype dot = item.field.indexOf(u'.', 1);
        // For "{Work Schedules.ID}" the point is at 15, so 14 characters from index 1 give "Work
        // Schedules", which becomes "Work_Schedules" to match the report's table names.
        QString table = item.field.mid(1, dot < 0 ? -1 : dot - 1);
        table.replace(u' ', u'_');
        int tableIndex = -1;
        for (int t = 0; t < rpt.TableCount(); ++t)
            if (rpt.TableName(t) == table) {
                tableIndex = t;
                break;
            }
        if (tableIndex < 0) {
            ui::MsgBox(QStringLiteral("SetSortStuff could not find the table '") + table + QStringLiteral("'\n")
                           + QStringLiteral("This should never happen."),
                       ui::vbCritical);
            return;
        }
        const QString wanted = u'{' + table + (dot < 0 ? QString() : item.field.mid(dot));
        const QStringList fields = rpt.TableFields(tableIndex);
        const qsizetype f = fields.indexOf(wanted);
        if (f < 0) {
            ui::MsgBox(QStringLiteral("SetSortStuff could not find the field '") + item.field + u'\'', ui::vbCritical);
            return;
        }
        const QString& name = fields[f];
        // Skips the brace, table and point and leaves off the closing brace: "{Work_Schedules.ID}"
        // has 19 characters, so 2 characters from index 16 give "ID".
        rpt.AddSortField(tableIndex, name.mid(table.size() + 2, name.size() - table.size() - 3), item.descending);
    }
}

} // namespace reports
