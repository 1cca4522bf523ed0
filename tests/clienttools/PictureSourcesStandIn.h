#pragma once
// The tests' picture sources: SANE's test backend through a private
// configuration folder that names only "test" (no other backend probes
// anything), and a stand-in camera behind the same interface.
#include "clienttools/PictureSources.h"
#include "platform/base/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <sane/sane.h>

namespace phototest {

class StandInCamera : public clienttools::PictureSource {
public:
    explicit StandInCamera(QImage picture, QString error = {}) : picture_(std::move(picture)), error_(std::move(error)) { }
    QString name() const override { return QStringLiteral("Stand-in camera"); }
    bool isCamera() const override { return true; }
    bool open(QString&) override
    {
        ++opened;
        return true;
    }
    QImage acquire(QString& error) override
    {
        error = error_;
        return picture_;
    }
    void close() override { ++closed; }
    int opened = 0, closed = 0;

private:
    QImage picture_;
    QString error_;
};

// A picture of w x h, left half red and right half blue.
inline QImage twoColours(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// SANE's configuration for this process: only the "test" backend, one
// device, a colour pattern. The backend is kept loaded for the life of the
// process: its reader thread can be cancelled between allocating and freeing
// its line buffer, and the leak check at exit names the library only while it
// is still mapped (tests/lsan.supp suppresses it by that name).
class SaneTestConfig {
public:
    SaneTestConfig()
    {
        Dl_info sane {};
        if (dladdr(reinterpret_cast<void*>(&sane_init), &sane) && sane.dli_fname)
            dlopen((QFileInfo(QString::fromLocal8Bit(sane.dli_fname)).path() + QStringLiteral("/sane/libsane-test.so.1"))
                       .toLocal8Bit()
                       .constData(),
                   RTLD_NOW | RTLD_NODELETE);
        write(QStringLiteral("dll.conf"), "test\n");
        write(QStringLiteral("test.conf"), "number_of_devices 1\nmode Color\ndepth 8\nresolution 50.0\n"
                                           "test-picture \"Color pattern\"\nbr_x 80.0\nbr_y 60.0\n");
        qputenv("SANE_CONFIG_DIR", dir_.path().toUtf8());
    }

private:
    void write(const QString& name, const char* text)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QTemporaryDir dir_;
};

// Makes `make` the application context's list of sources.
inline void useSources(std::function<clienttools::PictureSourceList()> make)
{
    platform::AppContext::instance().get<clienttools::PictureSources>().list = std::move(make);
}

} // namespace phototest
