// Stands in for CVUpdate in the tests: reads the hand-off file named by its
// one argument (the path in double quotes), writes what it found to CORVANE_STANDIN_RECORD (the file's
// permissions, then its lines), stamps the version of lines 8 to 10 into
// the database of line 1 when CORVANE_STANDIN_MODE is "stamp", and deletes
// the file.
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    const QString quoted = args.at(1);
    if (quoted.size() < 3 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
        return 4;
    const QString path = quoted.mid(1, quoted.size() - 2);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray content = file.readAll();
    file.close();
    const QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));

    QFile record(qEnvironmentVariable("CORVANE_STANDIN_RECORD"));
    if (record.open(QIODevice::WriteOnly)) {
        record.write(QByteArray::number(int(QFileInfo(path).permissions() & 0x7777), 16) + '\n');
        record.write(content);
    }
    if (qEnvironmentVariable("CORVANE_STANDIN_MODE") == QLatin1String("stamp") && lines.size() >= 10) {
        db::Connection c;
        c.Open(lines.at(0));
        c.Execute(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, "
                                 "[Revision Number] = ? WHERE [ID] = 1"),
                  {db::Value(lines.at(7).toInt()), db::Value(lines.at(8).toInt()), db::Value(lines.at(9).toInt())});
        c.Close();
    }
    QFile::remove(path);
    return 0;
}
