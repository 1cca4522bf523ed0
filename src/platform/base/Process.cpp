#include "platform/base/Process.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace platform {

void prepareProcess()
{
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    // Without regional settings (the C or POSIX locale) dates and numbers
    // take the United States forms in which the system's texts are written.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace platform
