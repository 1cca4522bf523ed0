#pragma once
// What a poppler tool (pdftotext, pdfinfo, pdffonts) says of a PDF file.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testenv {

// The tool's output; empty when it cannot run or fails.
inline QByteArray poppler(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

} // namespace testenv
