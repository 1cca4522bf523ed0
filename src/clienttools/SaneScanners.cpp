// The scanners of SANE as picture sources.
#include "clienttools/PictureSources.h"
#include "platform/base/AppContext.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace clienttools {

namespace {

// SANE is set up once per application context and let go with it.
struct SaneSession {
    // SANE wants sane_init before its other calls. The result is kept so that sane_exit runs only
    // after an init that worked.
    SaneSession() { ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession()
    {
        if (ok)
            sane_exit();
    }
    bool ok = false;
};

bool saneReady() { return platform::AppContext::instance().get<SaneSession>().ok; }

QString statusText(SANE_Status s) { return QString::fromUtf8(sane_strstatus(s)); }

// An open device, closed when it goes.
class Device {
public:
    explicit Device(const QString& name) { status_ = sane_open(name.toUtf8().constData(), &h_); }
    ~Device()
    {
        // A failed open leaves the handle null, and then there is nothing to close.
        if (h_)
            sane_close(h_);
    }
    bool ok() const { return status_ == SANE_STATUS_GOOD && h_; }
    SANE_Status status() const { return status_; }
    SANE_Handle handle() const { return h_; }

    // The option of that name: its number and descriptor, or 0.
    int option(const char* name, const SANE_Option_Descriptor** d) const
    {
        // Option 0 of a SANE device holds the number of options, so the search starts at 1 and 0
        // is free to mean "not found". A null descriptor marks the end.
        for (int i = 1;; ++i) {
            const SANE_Option_Descriptor* o = sane_get_option_descriptor(h_, i);
            if (!o)
                return 0;
            // Group headings may have no name, hence the null check. An inactive option cannot be
            // set at the moment and counts as absent.
            if (o->name && std::strcmp(o->name, name) == 0 && SANE_OPTION_IS_ACTIVE(o->cap)) {
                *d = o;
                return i;
            }
        }
    }

private:
    SANE_Handle h_ = nullptr;
    SANE_Status status_ = SANE_STATUS_INVAL;
};

// The picture of the frames read, or an empty one.
class FrameReader {
public:
    // Reads one frame to its end and files it by format. Call it after sane_start, when the
    // parameters are those of the frame being sent.
    bool add(SANE_Handle h, QString& error)
    {
        SANE_Parameters p;
        SANE_Status s = sane_get_parameters(h, &p);
        if (s != SANE_STATUS_GOOD) {
            error = statusText(s);
            return false;
        }
        QByteArray data;
        // SANE reports -1 lines when the height is not known beforehand; then the array just
        // grows.
        if (p.lines > 0)
            data.reserve(p.bytes_per_line * p.lines);
        SANE_Byte buf[32768];
        for (;;) {
            SANE_Int len = 0;
            s = sane_read(h, buf, sizeof buf, &len);
            if (s == SANE_STATUS_EOF)
                break;
            if (s != SANE_STATUS_GOOD) {
                error = statusText(s);
                return false;
            }
            // sane_read may deliver less than the buffer holds, so only the reported length is
            // taken.
            data.append(reinterpret_cast<const char*>(buf), len);
        }
        if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0) {
            error = QStringLiteral("The scanner sent no picture.");
            return false;
        }
        width_ = p.pixels_per_line;
        // The height comes from the bytes received, not from p.lines: 250,000 bytes at 2,500 per
        // line make 100 rows. A partial last row is dropped by the division.
        height_ = int(data.size() / p.bytes_per_line);
        bpl_ = p.bytes_per_line;
        depth_ = p.depth;
        last_ = p.last_frame;
        // A colour scan comes either as one RGB frame or as separate red, green and blue frames.
        // Those three formats are consecutive in SANE, so green less red gives index 1.
        if (p.format == SANE_FRAME_RGB)
            rgb_ = data;
        else if (p.format == SANE_FRAME_GRAY)
            gray_ = data;
        else
            channels_[p.format - SANE_FRAME_RED] = data;
        separate_ = separate_ || p.format >= SANE_FRAME_RED;
        return true;
    }
    bool lastFrame() const { return last_; }

    // Turns the stored frames into 24-bit RGB, whichever way the scanner sent them. A gray scan
    // gets the same value in all three channels.
    QImage picture() const
    {
        if (height_ <= 0)
            return {};
        QImage img(width_, height_, QImage::Format_RGB888);
        for (int y = 0; y < height_; ++y) {
            uchar* out = img.scanLine(y);
            for (int x = 0; x < width_; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const QByteArray* src = separate_ ? &channels_[c] : rgb_.isEmpty() ? &gray_ : &rgb_;
                    const int channels = (separate_ || rgb_.isEmpty()) ? 1 : 3;
                    // In an RGB frame the samples of a pixel lie side by side: x = 5, c = 2 reads
                    // sample 17. In a gray or single-colour frame it is sample 5 for each c.
                    out[x * 3 + c] = sample(*src, y, x * channels + (channels == 3 ? c : 0));
                }
            }
        }
        return img;
    }

private:
    // Gives sample i of row y as 8 bits. The size is checked at each depth because the height is
    // that of the last frame, and an earlier colour frame may be shorter; its missing samples read
    // as 0.
    uchar sample(const QByteArray& d, int y, int i) const
    {
        const qsizetype row = qsizetype(y) * bpl_;
        if (depth_ == 1) {
            const qsizetype at = row + i / 8;
            if (at >= d.size())
                return 0;
            // Eight samples share a byte, the leftmost in the highest bit: i = 10 is in byte 1,
            // shifted right by 5.
            return (uchar(d[at]) >> (7 - i % 8)) & 1 ? 0 : 255; // 1 is black
        }
        const int bytes = depth_ == 16 ? 2 : 1;
        const qsizetype at = row + qsizetype(i) * bytes;
        if (at + bytes > d.size())
            return 0;
        if (bytes == 2) {
            quint16 v;
            std::memcpy(&v, d.constData() + at, 2);
            // SANE sends 16-bit samples in the machine's byte order, so the copied value is right
            // as it stands, and its upper byte is the 8-bit sample: 0xABCD gives 0xAB.
            return uchar(v >> 8);
        }
        return uchar(d[at]);
    }

    // The geometry is that of the frame added last and is applied to all frames in picture().
    int width_ = 0, height_ = 0, bpl_ = 0, depth_ = 8;
    bool last_ = true, separate_ = false;
    QByteArray rgb_, gray_, channels_[3];
};

// One scanner, known by its SANE name. The device is held only between open and close; reading the
// option lists uses a short-lived Device of its own. Choices are merely stored by choose and reach
// the scanner in acquire.
class SaneScanner : public PictureSource {
public:
    explicit SaneScanner(QString name) : name_(std::move(name)) { }

    QString name() const override { return name_; }
    bool isCamera() const override { return false; }

    QStringList modes() const override
    {
        lookOptions();
        return modes_;
    }
    std::vector<int> resolutions() const override
    {
        lookOptions();
        return resolutions_;
    }
    void choose(const QString& mode, int resolution) override
    {
        mode_ = mode;
        resolution_ = resolution;
    }

    bool open(QString& error) override
    {
        if (!saneReady()) {
            error = QStringLiteral("The scanner software could not be started.");
            return false;
        }
        device_ = std::make_unique<Device>(name_);
        if (!device_->ok()) {
            error = statusText(device_->status());
            // With the pointer empty again, an acquire after a failed open returns an empty
            // picture instead of using a dead handle.
            device_.reset();
            return false;
        }
        return true;
    }

    QImage acquire(QString& error) override
    {
        if (!device_)
            return {};
        // The options must be set before sane_start, which begins the scan with the settings then
        // in force.
        applyChoices();
        FrameReader frames;
        // Each frame needs its own sane_start, so a scan with separate colours goes round three
        // times and a one-frame scan once.
        for (;;) {
            const SANE_Status s = sane_start(device_->handle());
            if (s != SANE_STATUS_GOOD) {
                error = statusText(s);
                sane_cancel(device_->handle());
                return {};
            }
            if (!frames.add(device_->handle(), error)) {
                sane_cancel(device_->handle());
                return {};
            }
            if (frames.lastFrame())
                break;
        }
        // SANE wants sane_cancel after a complete scan too; it returns the device to rest.
        sane_cancel(device_->handle());
        return frames.picture();
    }

    void close() override { device_.reset(); }

private:
    void lookOptions() const
    {
        if (looked_ || !saneReady())
            return;
        // Set before the device is opened, so a scanner that cannot be opened is tried once and
        // its lists stay empty. If SANE itself is not ready, the flag stays false.
        looked_ = true;
        Device d(name_);
        if (!d.ok())
            return;
        const SANE_Option_Descriptor* o = nullptr;
        if (d.option(SANE_NAME_SCAN_MODE, &o) && o->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const* s = o->constraint.string_list; *s; ++s)
                modes_ << QString::fromUtf8(*s);
        if (d.option(SANE_NAME_SCAN_RESOLUTION, &o)) {
            const bool fixed = o->type == SANE_TYPE_FIXED;
            // Resolutions may be whole numbers or SANE's 16.16 fixed point, where 300 dpi is
            // stored as 19660800.
            const auto toDpi = [fixed](SANE_Word w) { return fixed ? int(SANE_UNFIX(w)) : int(w); };
            if (o->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
                // Element 0 of a SANE word list is the count; the values follow from 1.
                for (int i = 1; i <= o->constraint.word_list[0]; ++i)
                    resolutions_.push_back(toDpi(o->constraint.word_list[i]));
            } else if (o->constraint_type == SANE_CONSTRAINT_RANGE) {
                const int lo = toDpi(o->constraint.range->min), hi = toDpi(o->constraint.range->max);
                // A range is offered as its two ends and the usual steps between them. With 100 to
                // 600, 75 falls out, the second 100 and the second 600 are skipped, and 100, 150,
                // 200, 300, 600 remain.
                for (int dpi : {lo, 75, 100, 150, 200, 300, 600, hi})
                    if (dpi >= lo && dpi <= hi && std::find(resolutions_.begin(), resolutions_.end(), dpi) == resolutions_.end())
                        resolutions_.push_back(dpi);
                std::sort(resolutions_.begin(), resolutions_.end());
            }
        }
    }

    // An empty mode or a resolution of 0 leaves the scanner's own setting alone, as does an option
    // the device lacks.
    void applyChoices()
    {
        const SANE_Option_Descriptor* o = nullptr;
        if (!mode_.isEmpty()) {
            if (const int i = device_->option(SANE_NAME_SCAN_MODE, &o)) {
                QByteArray v = mode_.toUtf8();
                // SANE takes a terminated string in a buffer of the option's size: "Gray" needs 5
                // bytes, but 32 are passed if the option states 32.
                v.resize(std::max<qsizetype>(v.size() + 1, o->size), '\0');
                sane_control_option(device_->handle(), i, SANE_ACTION_SET_VALUE, v.data(), nullptr);
            }
        }
        if (resolution_ > 0) {
            if (const int i = device_->option(SANE_NAME_SCAN_RESOLUTION, &o)) {
                SANE_Word w = o->type == SANE_TYPE_FIXED ? SANE_FIX(resolution_) : resolution_;
                sane_control_option(device_->handle(), i, SANE_ACTION_SET_VALUE, &w, nullptr);
            }
        }
    }

    QString name_;
    QString mode_;
    int resolution_ = 0;
    std::unique_ptr<Device> device_;
    // These three are a cache filled from the const getters, hence mutable.
    mutable bool looked_ = false;
    mutable QStringList modes_;
    mutable std::vector<int> resolutions_;
};

} // namespace

PictureSourceList SaneScanners()
{
    PictureSourceList out;
    if (!saneReady())
        return out;
    const SANE_Device** devices = nullptr;
    // SANE_TRUE asks for devices attached to this computer only, leaving out those on the network.
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices)
        return out;
    // The array ends with a null pointer and belongs to SANE, so the names are copied into the
    // sources.
    for (int i = 0; devices[i]; ++i)
        out.push_back(std::make_unique<SaneScanner>(QString::fromUtf8(devices[i]->name)));
    return out;
}

} // namespace clienttools
