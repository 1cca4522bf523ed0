#include "disqualifications/ResumeFile.h"

#include "core/Session.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write('"' + QByteArray::number(clientId) + "\"\r\n");
    return f.commit();
}

} // namespace disqualifications
