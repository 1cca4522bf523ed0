#include "utilities/tallycheck/VerifyLog.h"

#include "core/GeneralDate.h"
#include "core/OutputFiles.h"

namespace tallycheck {

namespace {

const QString Rule = QStringLiteral("-----------------");

} // namespace

QString VerifyLogPath(const QString& dataFolder, const QDateTime& when)
{
    return dataFolder + QStringLiteral("Verify Receipts Log ") + core::FileNameDateText(when) + QStringLiteral(".log");
}

bool VerifyLog::open(const QString& path, const QDateTime& started)
{
    path_ = path;
    failure_.clear();
    if (!core::CreateOutputFile(path, file_))
        return false;
    writeLines(QStringLiteral("Verify Receipts Log\r\n\r\nStarted at ") + core::GeneralDateText(started)
               + QStringLiteral("\r\n\r\n") + Rule);
    return true;
}

void VerifyLog::write(const QString& entry) { writeLines(QStringLiteral("\r\n") + entry); }

void VerifyLog::close(const QDateTime& completed, long errors)
{
    if (!file_.isOpen())
        return;
    writeLines(QStringLiteral("\r\n") + Rule + QStringLiteral("\r\nCompleted at ") + core::GeneralDateText(completed)
               + QStringLiteral("\r\nTotal of ") + QString::number(errors) + QStringLiteral(" error(s) reported.\r\n") + Rule);
    file_.close();
    if (file_.error() != QFileDevice::NoError && failure_.isEmpty())
        failure_ = file_.errorString();
}

void VerifyLog::writeLines(const QString& text)
{
    const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    if ((file_.write(bytes) != bytes.size() || !file_.flush()) && failure_.isEmpty())
        failure_ = file_.errorString();
}

} // namespace tallycheck
