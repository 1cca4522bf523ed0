#include "support/NoOpener.h"

#include "platform/ui/Desktop.h"

namespace testenv {

NoOpener::NoOpener()
    : opener_(QStringLiteral("xdg-open"),
              "#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n")
{
    ui::setDesktopOpener({});
}

} // namespace testenv
