/*
 * Keeps a plain text log: StartUpgradeLog begins it afresh and WriteUpgradeLog appends entries,
 * both through one writer that makes the folder and ends its lines with CR LF.
 */
#include "updater/UpgradeLog.h"

#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updater {

namespace {

const QString kSeparator = QStringLiteral("--------------------");

bool writeLines(const QString& path, const QStringList& lines, QIODevice::OpenMode mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(mode))
        return false;
    // join puts breaks between the lines only, so the last line gets its own. The size compared is
    // that of the encoded bytes, so a short write answers false.
    const QByteArray text = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return f.write(text) == text.size();
}

} // namespace

QString UpgradeLogPath() { return platform::nativePath(core::session().DataFolder) + QStringLiteral("Logs/CV 2.3 Upgrade.Log"); }

bool StartUpgradeLog(const QString& path)
{
    QFile::remove(path);
    return writeLines(path,
                      {ui::programTitle(), QStringLiteral("Upgrading to Version 2.3"),
                       core::GeneralDateText(platform::clock().now()), kSeparator},
                      QIODevice::WriteOnly | QIODevice::Truncate);
}

void WriteUpgradeLog(QString& logPath, int& errorCount, const QString& entry)
{
    logPath = UpgradeLogPath();
    QString text = entry;
    // Pairs become a lone LF first; widening at once would turn "a CR LF b" into "a CR CR LF b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    writeLines(logPath, {text, kSeparator}, QIODevice::WriteOnly | QIODevice::Append);
    ++errorCount;
}

} // namespace updater
