#include "statistics/WorkbookHandOff.h"

#include "platform/office/Workbook.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QFile>

namespace statistics {

QString HandOverWorkbook(const office::Workbook& workbook, const QString& stem)
{
    return HandOverWorkbook(stem, [&workbook](const QString& path) { workbook.SaveAs(path); });
}

QString HandOverWorkbook(const QString& stem, const std::function<void(const QString& path)>& write)
{
    QString path;
    try {
        path = office::NewWorkbookPath(stem);
        write(path);
    } catch (const office::OfficeError& e) {
        if (!path.isEmpty())
            QFile::remove(path); // no half-made workbook is left to open
        ui::MsgBox(e.message(), ui::vbCritical);
        return QString();
    }
    // also when the desktop's opener gives up after it started
    ui::OpenFileOrSay(path, QStringLiteral("spreadsheet program"));
    return path;
}

} // namespace statistics
