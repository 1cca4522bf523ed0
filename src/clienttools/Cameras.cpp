// The cameras of Qt Multimedia as picture sources.
#include "clienttools/PictureSources.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoWidget>

namespace clienttools {

namespace {

constexpr int kCaptureWaitMs = 15000;

// The QCamera is built on the first start and then kept, so showLive, open and acquire share one
// capture session, and close only stops the camera so that it can be started again.
class Camera : public PictureSource {
public:
    explicit Camera(const QCameraDevice& device) : device_(device) { }

    QString name() const override { return device_.description(); }
    bool isCamera() const override { return true; }

    bool showLive(QWidget* view) override
    {
        auto* video = qobject_cast<QVideoWidget*>(view);
        if (!video) {
            // acquire runs a nested event loop, in which the view can be taken away; the camera
            // then keeps running, since stopping it would cut off the picture still awaited.
            if (camera_ && !capturing_)
                camera_->stop();
            session_.setVideoOutput(nullptr);
            return false;
        }
        start();
        session_.setVideoOutput(video);
        return true;
    }

    bool open(QString& error) override
    {
        start();
        if (camera_->error() != QCamera::NoError) {
            error = camera_->errorString();
            return false;
        }
        return true;
    }

    // Blocks in a local event loop until a picture, an error or the timeout ends it. A null image
    // comes back on failure, and also, with `error` untouched, when the camera was never started.
    QImage acquire(QString& error) override
    {
        if (!camera_)
            return {};
        QImage picture;
        QEventLoop wait;
        capturing_ = true;
        // `wait` is the context object of these connections and of the timer, so they end with it
        // and no late signal can write to locals that are gone.
        QObject::connect(&capture_, &QImageCapture::imageCaptured, &wait, [&](int, const QImage& image) {
            picture = image;
            wait.quit();
        });
        QObject::connect(&capture_, &QImageCapture::errorOccurred, &wait, [&](int, QImageCapture::Error, const QString& text) {
            error = text;
            wait.quit();
        });
        QTimer::singleShot(kCaptureWaitMs, &wait, [&] {
            error = QStringLiteral("The camera did not answer.");
            wait.quit();
        });
        const auto take = [this] { capture_.capture(); };
        if (capture_.isReadyForCapture())
            take();
        else
            QObject::connect(&capture_, &QImageCapture::readyForCaptureChanged, &wait, [&](bool ready) {
                if (ready)
                    take();
            });
        wait.exec();
        capturing_ = false;
        return picture;
    }

    void close() override
    {
        if (camera_)
            camera_->stop();
    }

private:
    void start()
    {
        if (!camera_) {
            camera_ = std::make_unique<QCamera>(device_);
            session_.setCamera(camera_.get());
            session_.setImageCapture(&capture_);
        }
        camera_->start();
    }

    QCameraDevice device_;
    std::unique_ptr<QCamera> camera_;
    // Declared after camera_ and so destroyed before it; the session does not own the camera it
    // points to.
    QMediaCaptureSession session_;
    QImageCapture capture_;
    bool capturing_ = false;
};

} // namespace

PictureSourceList Cameras()
{
    PictureSourceList out;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        out.push_back(std::make_unique<Camera>(d));
    return out;
}

} // namespace clienttools
