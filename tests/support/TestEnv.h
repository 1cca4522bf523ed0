#pragma once
// Per-test surroundings: a private temporary folder, the settings folder
// moved into it, and (see DbTest.h) fresh databases on both engines.
#include <QString>
#include <QTemporaryDir>

namespace testenv {

// A folder that lives for one test; the settings store points into it.
class TestFolder {
public:
    TestFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
private:
    QTemporaryDir dir_;
};

// The throwaway PostgreSQL cluster of ./test ("host=... port=... user=..."),
// empty when none was started.
QString pgConnInfo();
QString pgHost();
int pgPort();

} // namespace testenv
