#pragma once
// A file's digest, to tell that a file was left exactly as it was.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace testenv {

// SHA-256 of the file's bytes (of nothing when it cannot be read).
inline QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace testenv
