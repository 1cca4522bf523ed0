#pragma once
// The application of a program the tests start (a probe, a screenshot run):
// its windows on the offscreen platform, set before the application starts.
#include <QApplication>

namespace testenv {

namespace detail {
struct OffscreenPlatform {
    OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};
} // namespace detail

class OffscreenApplication : detail::OffscreenPlatform, public QApplication {
public:
    OffscreenApplication(int& argc, char** argv) : QApplication(argc, argv) { }
};

} // namespace testenv
