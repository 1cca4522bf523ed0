#include "disqualifications/ResumeFile.h"

#include "core/Session.h"

#include <QFile>

#include <cstdio>

namespace disqualifications {

QString ResumeFilePath() { return core::session().DataFolder + QStringLiteral("Disqualification.Ini"); }

std::optional<int> ReadResumeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray field = f.read(64).split('\n').value(0).trimmed();
    if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
        field = field.mid(1, field.size() - 2);
    if (field.isEmpty() || field.size() > 10)
        return std::nullopt;
    for (char ch : field)
        if (ch < '0' || ch > '9')
            return std::nullopt;
    bool ok = false;
    const int id = field.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

bool WriteResumeFile(const QString& path, int clientId)
{
    // Written beside the file and renamed over it, so that a run ended at any
    // moment leaves the old point or the new one whole. Not flushed to the
    // disk (a wait at every checkpoint): the clients up to the point are
    // committed before it is written, so a point lost with the power only
    // makes the next run start from an earlier one or afresh.
    const QString temp = path + QStringLiteral(".new");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = '"' + QByteArray::number(clientId) + "\"\r\n";
    const bool written = f.write(line) == line.size() && f.flush();
    f.close();
    if (!written || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace disqualifications
