#include "statistics/WorkbookHandOff.h"

#include "platform/office/Workbook.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace statistics {

QString HandOverWorkbook(const office::Workbook& workbook, const QString& stem)
{
    QString path;
    try {
        path = office::NewWorkbookPath(stem);
        workbook.SaveAs(path);
    } catch (const office::OfficeError& e) {
        if (!path.isEmpty())
            QFile::remove(path); // no half-made workbook is left to open
        ui::MsgBox(e.message(), ui::vbCritical);
        return QString();
    }
    if (!ui::OpenUrl(QUrl::fromLocalFile(path)))
        ui::MsgBox(QStringLiteral("The spreadsheet program could not be started to show the workbook. It was saved as ")
                       + QDir::toNativeSeparators(path) + u'.',
                   ui::vbInformation);
    return path;
}

} // namespace statistics
