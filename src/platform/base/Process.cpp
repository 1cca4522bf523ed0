#include "platform/base/Process.h"

#include <QLocale>

#include <cstdlib>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void prepareProcess()
{
#if defined(__GLIBC__)
    // The heap's thresholds fixed where glibc's sliding ones end up at most:
    // blocks under 32 MB come from the heap, and its free top is kept up to
    // 64 MB. Threads that hand rows and pages to one another (a report's
    // cursor, layout, painting and packing) then reuse what the others freed
    // instead of the heap being cut back and faulted in again at each batch.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
    // Without regional settings (the C or POSIX locale) dates and numbers
    // take the United States forms in which the system's texts are written.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace platform
