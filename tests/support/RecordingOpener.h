#pragma once
// A desktop that opens nothing but notes each file it is asked to open, as
// handed over; the desktop's own opener is back when the object goes.
#include "platform/ui/Desktop.h"

#include <QStringList>
#include <QUrl>

namespace testenv {

class RecordingOpener {
public:
    RecordingOpener()
    {
        ui::setDesktopOpener([this](const QUrl& url) {
            files << url.toLocalFile();
            return true;
        });
    }
    ~RecordingOpener() { ui::setDesktopOpener({}); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    // The files asked for, in order.
    QStringList files;
};

} // namespace testenv
