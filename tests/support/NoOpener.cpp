#include "support/NoOpener.h"

#include "platform/ui/Desktop.h"

#include <QDir>
#include <QFile>

namespace testenv {

NoOpener::NoOpener() : path_(qgetenv("PATH"))
{
    const QString bin = folder_.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile opener(bin + QStringLiteral("/xdg-open"));
    if (opener.open(QIODevice::WriteOnly)) {
        opener.write("#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n");
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", bin.toUtf8() + ':' + path_);
    ui::setDesktopOpener({});
}

NoOpener::~NoOpener() { qputenv("PATH", path_); }

} // namespace testenv
