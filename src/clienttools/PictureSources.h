#pragma once
// Where scanned pictures come from: the scanners that SANE lists and the
// cameras that Qt Multimedia lists, behind one interface. The list is a
// service of the application context, so tests put stand-ins in its place.
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace clienttools {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The name shown and remembered ("test:0", a camera's description).
    virtual QString name() const = 0;
    virtual bool isCamera() const = 0;
    // A scanner's modes ("Color", "Gray", ...) and resolutions (dpi), the
    // chosen ones; empty for a camera.
    virtual QStringList modes() const { return {}; }
    virtual std::vector<int> resolutions() const { return {}; }
    virtual void choose(const QString& /*mode*/, int /*resolution*/) { }
    // A camera's live picture in `view` (nullptr stops it); false when it
    // has none.
    virtual bool showLive(QWidget* /*view*/) { return false; }

    // The scan itself: open the device, take one picture, close. An empty
    // picture is a scan that produced nothing, with the reason in `error`.
    virtual bool open(QString& error) = 0;
    virtual QImage acquire(QString& error) = 0;
    virtual void close() = 0;
};

using PictureSourceList = std::vector<std::unique_ptr<PictureSource>>;

// The service: lists the sources available now.
struct PictureSources {
    std::function<PictureSourceList()> list = DefaultSources;
    static PictureSourceList DefaultSources();
};

// The sources available now (the application context's list).
PictureSourceList AvailablePictureSources();

// SANE's scanners and the cameras, as found on this computer.
PictureSourceList SaneScanners();
PictureSourceList Cameras();

// The source chosen last by this user ("CV" \ "Control" \ "Picture Source").
QString RememberedPictureSource();
void RememberPictureSource(const QString& name);

} // namespace clienttools
