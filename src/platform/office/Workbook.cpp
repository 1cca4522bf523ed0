/*
 * Saves a finished sheet by replaying its cells and set column widths through one SheetWriter, and
 * picks the path of a new workbook by creating the empty file that holds its name.
 */
#include "platform/office/Workbook.h"

#include "platform/base/Paths.h"
#include "platform/office/SheetWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace office {

void Workbook::SaveAs(const QString& path) const
{
    SheetWriter writer(path, sheet_.name());
    // The writer cannot go back to a row it has left, so the cells must come in row order.
    for (const auto& [at, cell] : sheet_.cells())
        writer.write(at.first, at.second, cell);
    for (int column = 1; column <= sheet_.lastColumn(); ++column)
        if (const auto width = sheet_.columnWidth(column))
            writer.setColumnWidth(column, *width);
    writer.close();
}

QString WorkbookFolder() { return platform::userDataFolder() + QStringLiteral("/Workbooks"); }

QString NewWorkbookPath(const QString& stem)
{
    const QString folder = WorkbookFolder();
    if (!QDir().mkpath(folder))
        throw OfficeError(QStringLiteral("The folder ") + QDir::toNativeSeparators(folder)
                          + QStringLiteral(" for workbooks cannot be made."));
    // Set on a folder that already existed as well, so looser permissions on it are narrowed to
    // the owner.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryFile reserved(folder + u'/' + stem + QStringLiteral("-XXXXXX.xlsx"));
    // Without this the file would vanish with `reserved` on return, and its name would be free
    // again before the workbook is written.
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw OfficeError(QStringLiteral("No workbook can be made in ") + QDir::toNativeSeparators(folder) + QStringLiteral(": ")
                          + reserved.errorString());
    return reserved.fileName();
}

} // namespace office
