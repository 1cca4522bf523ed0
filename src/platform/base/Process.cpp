#include "platform/base/Process.h"

#include <cstdlib>
#include <ctime>

namespace platform {

void prepareProcess()
{
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

} // namespace platform
