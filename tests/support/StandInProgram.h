#pragma once
// A program of the desktop (xdg-open, xdg-email) played by a shell script
// first on the PATH, so that the code under test starts it as it would the
// real one; the PATH goes back with the object.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testenv {

class StandInProgram {
public:
    StandInProgram(const QString& name, const QByteArray& script)
        : file_(folder_.filePath(name)), path_(qgetenv("PATH"))
    {
        play(script);
        qputenv("PATH", folder_.path().toUtf8() + ':' + path_);
    }
    ~StandInProgram() { qputenv("PATH", path_); }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;

    // From now on the program runs this script ("#!/bin/sh\n..." ).
    void play(const QByteArray& script)
    {
        QFile f(file_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(script);
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

private:
    QTemporaryDir folder_;
    QString file_;
    QByteArray path_;
};

} // namespace testenv
