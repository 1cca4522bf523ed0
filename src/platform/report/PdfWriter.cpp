#include "platform/report/PdfWriter.h"

#include "platform/report/Channel.h"
#include "platform/report/Formats.h"
#include "platform/report/PdfContent.h"
#include "platform/report/PdfFont.h"
#include "platform/report/PdfSyntax.h"
#include "platform/report/Render.h"
#include "platform/report/WrappedText.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace report {

namespace {

constexpr int CatalogObject = 1, PagesObject = 2, FontsObject = 3, InfoObject = 4, FirstFreeObject = 5;
const QByteArray ProcSet = "/ProcSet [/PDF /Text /ImageB /ImageC]";
constexpr double QtPdfDpi = 600;   // the resolution the painter path writes PDF at

// A device of the painter's PDF resolution, for measuring as it does.
QImage& painterDevice()
{
    static QImage device = [] {
        QImage d(1, 1, QImage::Format_ARGB32);
        d.setDotsPerMeterX(qRound(QtPdfDpi / 0.0254));
        d.setDotsPerMeterY(qRound(QtPdfDpi / 0.0254));
        return d;
    }();
    return device;
}

// A text element whose value is written in the report file ('Born'): its
// text, and the glyph string and width it is shown with, made at its first
// painting and written as they are on every row after.
struct FixedText {
    bool known = false;
    QString text;
    bool shaped = false;
    QByteArray glyphString; // "(…)"
    double width = 0;       // points
};

// A text element's font as the writer uses it.
struct TextFace {
    int font = -1;              // index into the writer's fonts
    double size = 0;            // points
    double ascent = 0;          // points, as the painter places the first baseline
    double unitScale = 0;       // points per font unit
    QByteArray selectFont;      // "/F<n> <size> Tf\n"
    FixedText* fixed = nullptr; // a value written in the file, not wrapped
};

// An element of a page that waits for values known later: the form it shows.
struct LaterElement {
    int band = 0; // index into the page's bands
    int element = 0;
    int form = 0;
};

// A page's content painted from its laid-out bands: text, lines and boxes
// drawn as renderPage draws them. The writer paints with one; the painting
// helpers each with one of their own (their own faces, the same glyph ids).
class PagePainter {
public:
    explicit PagePainter(const Document& doc) : doc_(doc), def_(*doc.def) {}
    virtual ~PagePainter() = default;

protected:
    // Only the writer's own painter draws pictures and places the elements
    // waiting for late values (the objects are its).
    virtual void picture(const QRectF&, const QByteArray&) {}
    virtual int placeLater(const Page&, const Band&, int /*element*/, int /*pageIndex*/) { return -1; }

    // --- page content ---------------------------------------------------
    double pdfY(double y) const { return def_.page.height - y; }

    template <qsizetype N> void put(const char (&s)[N]) { content_.put(s); }
    void put(char c) { content_.put(c); }

    void beginText()
    {
        if (!inText_) {
            put("BT\n");
            inText_ = true;
            lineX_ = lineY_ = 0;
        }
    }

    void endText()
    {
        if (inText_) {
            put("ET\n");
            inText_ = false;
        }
    }

    void setLineWidth(double w)
    {
        if (w == lineWidth_)
            return;
        content_.number(w);
        put(" w\n");
        lineWidth_ = w;
    }

    // The glyphs of glyphs_ (or the glyph string shown, when given) at x on the baseline.
    void showGlyphs(const TextFace& face, double x, double baseline, const QByteArray* shown = nullptr)
    {
        beginText();
        if (face.font != currentFont_ || face.size != currentSize_) {
            // made with the face: a listing with labels and values in two
            // faces changes font a few times a row
            content_.put(face.selectFont);
            currentFont_ = face.font;
            currentSize_ = face.size;
        }
        // each line placed from the one before (in thousandths of a point,
        // so that the places add up exactly)
        const qint64 x1000 = std::llround(x * 1000.0), y1000 = std::llround(pdfY(baseline) * 1000.0);
        content_.thousandths(x1000 - lineX_);
        put(' ');
        content_.thousandths(y1000 - lineY_);
        put(" Td ");
        lineX_ = x1000;
        lineY_ = y1000;
        if (shown)
            content_.put(*shown);
        else
            content_.glyphs(glyphs_);
        put(" Tj\n");
    }

    void rectangle(double x, double top, double w, double h)
    {
        content_.number(x);
        put(' ');
        content_.number(pdfY(top + h));
        put(' ');
        content_.number(w);
        put(' ');
        content_.number(h);
        put(" re");
    }

    void beginClip(double x, double top, double w, double h)
    {
        endText();
        put("q ");
        rectangle(x, top, w, h);
        put(" W n\n");
        saved_ = {currentFont_, currentSize_, lineWidth_};
    }

    void endClip()
    {
        endText();
        put("Q\n");
        currentFont_ = saved_.font;
        currentSize_ = saved_.size;
        lineWidth_ = saved_.lineWidth;
    }

    // The glyphs of text into glyphs_; answers its width in points.
    double shape(const TextFace& face, QStringView text)
    {
        glyphs_.clear();
        return fonts_[size_t(face.font)]->glyphsOf(text, glyphs_) * face.unitScale;
    }

    // The shaped line in its box: x and width of the box, alignment, the top
    // of the line; underlined when the style says so.
    void drawLine(const TextFace& face, const TextStyle& style, double width, double boxX, double boxW, double top,
                  const QByteArray* shown = nullptr)
    {
        double x = boxX;
        if (style.align == Align::Right)
            x = boxX + boxW - width;
        else if (style.align == Align::Center)
            x = boxX + (boxW - width) / 2;
        const double baseline = top + face.ascent;
        showGlyphs(face, x, baseline, shown);
        if (style.underline) {
            const PdfFont& font = *fonts_[size_t(face.font)];
            endText();
            rectangle(x, baseline + font.underlinePosition() * face.unitScale, width,
                      std::max(0.1, font.lineThickness() * face.unitScale));
            put(" f\n");
        }
    }

    void text(const Element& e, const TextFace& face, const QString& text, const Band& band)
    {
        if (face.font < 0)
            return;
        const double x = def_.page.marginLeft + e.x, top = band.y + e.y;
        if (e.grow) {
            const double h = std::max(e.h, band.height - e.y);
            beginClip(x, top, e.w, h);
            wrapped(e, face, text, x, top);
            endClip();
            return;
        }
        // the painter's box: the element's, a quarter of its height more below
        const PdfFont& font = *fonts_[size_t(face.font)];
        const double tall = (font.ascent() + font.descent()) * face.unitScale;
        const QByteArray* shown = nullptr;
        double width = 0;
        if (FixedText* fixed = face.fixed) {
            if (!fixed->shaped) {
                fixed->width = shape(face, text);
                fixed->glyphString.resize(glyphStringRoom(glyphs_.size()));
                char* const start = fixed->glyphString.data();
                fixed->glyphString.truncate(writeGlyphString(start, glyphs_.data(), glyphs_.size()) - start);
                fixed->shaped = true;
            }
            width = fixed->width;
            shown = &fixed->glyphString;
        } else
            width = shape(face, text);
        const bool clip = width > e.w + 0.01 || tall > e.h * 1.25 + 0.01;
        if (clip)
            beginClip(x, top, e.w, e.h * 1.25);
        drawLine(face, e.style, width, x, e.w, top, shown);
        if (clip)
            endClip();
    }

    // Text wrapped at word boundaries as the painter wraps it.
    void wrapped(const Element& e, const TextFace& face, const QString& text, double x, double top)
    {
        if (const auto lines = report::wrappedLines(text, e.style, e.w, QtPdfDpi)) {
            for (const report::WrappedLine& line : *lines)
                drawWrappedLine(e, face, QStringView(text).mid(line.start, line.length), x, top + line.y);
            return;
        }
        const double scale = QtPdfDpi / 72.0;
        QImage& device = painterDevice();
        QTextLayout layout(text, report::fontFor(e.style), &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const double leading = std::max(0.0, QFontMetricsF(report::fontFor(e.style), &device).leading());
        layout.beginLayout();
        double y = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(e.w * scale);
            y = std::ceil(y + leading);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            drawWrappedLine(e, face, QStringView(text).mid(line.textStart(), line.textLength()), x, top + line.y() / scale);
        }
    }

    // A line of a wrapped text, the spaces ending it left out.
    void drawWrappedLine(const Element& e, const TextFace& face, QStringView part, double x, double y)
    {
        while (!part.isEmpty() && (part.back().isSpace()))
            part.chop(1);
        if (!part.isEmpty())
            drawLine(face, e.style, shape(face, part), x, e.w, y);
    }

    // The element drawn where the band places it.
    void element(const Element& e, const TextFace& face, const Band& b, const EvalEnv& env)
    {
        const double x = def_.page.marginLeft + e.x, top = b.y + e.y;
        switch (e.kind) {
        case Element::Kind::Text: {
            if (FixedText* fixed = face.fixed) {
                if (!fixed->known) {
                    fixed->text = formatValue(evaluate(*e.value, env), e.format);
                    fixed->known = true;
                }
                if (!fixed->text.isEmpty())
                    text(e, face, fixed->text, b);
                break;
            }
            const QString t = formatValue(evaluate(*e.value, env), e.format);
            if (!t.isEmpty())
                text(e, face, t, b);
            break;
        }
        case Element::Kind::Picture:
            picture(QRectF(x, top, e.w, e.h), evaluate(*e.value, env).toBytes());
            break;
        case Element::Kind::Line:
            endText();
            setLineWidth(e.thickness);
            content_.number(x);
            put(' ');
            content_.number(pdfY(top));
            put(" m ");
            content_.number(x + e.w);
            put(' ');
            content_.number(pdfY(top));
            put(" l S\n");
            break;
        case Element::Kind::Box:
            endText();
            setLineWidth(e.thickness);
            rectangle(x, top, e.w, e.h);
            put(" S\n");
            break;
        }
    }

    void resetContent()
    {
        // the page's buffer is kept from page to page
        content_.restart();
        put("2 J 2 j\n");
        inText_ = false;
        currentFont_ = -1;
        currentSize_ = 0;
        lineWidth_ = 1;
    }

    // The page's bands into content_, started anew. The elements in later
    // (in band and element order) show their forms instead; without it, an
    // element whose values are not all known is placed by placeLater.
    void paintBands(const Page& page, int pageIndex, const std::vector<LaterElement>* later)
    {
        resetContent();
        auto next = later ? later->begin() : std::vector<LaterElement>::const_iterator();
        for (size_t bi = 0; bi < page.bands.size(); ++bi) {
            const Band& b = page.bands[bi];
            const Section& sec = def_.sections[size_t(b.section)];
            const std::vector<TextFace>& faces = faces_[size_t(b.section)];
            const EvalEnv env = bandEnv(doc_, page, b, pageIndex + 1);
            for (size_t i = 0; i < sec.elements.size(); ++i) {
                int form = -1;
                if (later) {
                    if (next != later->end() && next->band == int(bi) && next->element == int(i))
                        form = (next++)->form;
                } else if (!elementKnown(doc_, b, int(i), &env))
                    form = placeLater(page, b, int(i), pageIndex);
                if (form < 0) {
                    element(sec.elements[i], faces[i], b, env);
                    continue;
                }
                endText();
                content_.put("/L" + QByteArray::number(form) + " Do\n");
            }
        }
        endText();
    }

    struct Saved {
        int font = -1;
        double size = 0;
        double lineWidth = 1;
    };

    const Document& doc_;
    const Definition& def_;
    std::vector<PdfFont*> fonts_; // by index of the writer's fonts
    std::vector<std::vector<TextFace>> faces_;   // by section, by element
    PdfContent content_;
    PdfContent formContent_; // the buffer of a form being written (or of the page, meanwhile)
    bool inText_ = false;
    int currentFont_ = -1;
    double currentSize_ = 0;
    qint64 lineX_ = 0, lineY_ = 0; // the text line's start, in thousandths of a point
    double lineWidth_ = 1;
    Saved saved_;
    std::vector<quint16> glyphs_;
};

// A long report's file is made by three threads: the caller's lays the
// pages out as the rows are read (Document::writePages), a second numbers
// each page's objects and has its content painted (by painting helpers, see
// PaintingHelpers), and a third writes the objects in order, so that
// reading, painting and compressing overlap. The streams are deflated by
// packing threads as they come (by the writing thread when it reaches one
// no packing thread has taken yet), each stream on its own, so the file is
// the same whichever thread deflates it. The threads start with the
// first page after page 1 laid out ThreadsAfterMs into the run: until then
// the caller's thread paints and writes, as a short report's starting and
// handing over to threads costs more than its pages (the environment's
// CORVANE_PDF_THREADS_AFTER_MS sets another time, CORVANE_PDF_SINGLE none).
constexpr qint64 ThreadsAfterMs = 40;
constexpr int PackingThreads = 2;
// Painting is the longest of the threads' parts: pages are painted by
// helpers, each page on one, and taken back in page order; the painting
// thread paints only pages with pictures and the forms of late values
// (CORVANE_PDF_PAINTERS sets another number of helpers, 0: it paints all;
// CORVANE_PDF_HELPERS_WITHOUT_FACES=n: the first n helpers cannot make their
// faces' fonts, as when a font cannot be loaded on another thread: they
// paint until a page needs one).
constexpr int PaintingHelpers = 2;
constexpr size_t MaxPagesAtHelpers = 8;
constexpr qsizetype SmallStream = 256; // a few bytes are not worth a filter
class Writer : private PagePainter {
public:
    Writer(const Document& doc, QIODevice& device) : PagePainter(doc), device_(device) {}

    void run()
    {
        offsets_.assign(FirstFreeObject, 0);
        nextObject_ = FirstFreeObject;
        emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        prepareFaces();
        const bool single = qEnvironmentVariableIsSet("CORVANE_PDF_SINGLE");
        bool threadsAfterOk = false;
        const int threadsAfterMs = qEnvironmentVariableIntValue("CORVANE_PDF_THREADS_AFTER_MS", &threadsAfterOk);
        const qint64 threadsAfter = threadsAfterOk ? threadsAfterMs : ThreadsAfterMs;
        bool paintersOk = false;
        const int paintersSet = qEnvironmentVariableIntValue("CORVANE_PDF_PAINTERS", &paintersOk);
        const int painters = std::clamp(paintersOk ? paintersSet : PaintingHelpers, 0, 16);
        const int withoutFaces = qEnvironmentVariableIntValue("CORVANE_PDF_HELPERS_WITHOUT_FACES");
        QElapsedTimer running;
        running.start();
        std::thread writing, painting;
        std::vector<std::thread> packing;
        const auto startThreads = [&] {
            pipelined_ = true;
            for (int i = 0; i < painters; ++i)
                helpers_.emplace_back([this, sources = fontSources_, faces = i >= withoutFaces] {
                    guarded([&] { helpPainting(sources, faces); });
                });
            writing = std::thread([this] { guarded([this] { writeObjects(); }); });
            painting = std::thread([this] { guarded([this] { paintPages(); }); });
            for (int i = 0; i < PackingThreads; ++i)
                packing.emplace_back([this] { guarded([this] { packStreams(); }); });
        };
        const auto joinThreads = [&] {
            if (painting.joinable())
                painting.join();
            jobs_.close();
            for (std::thread& t : helpers_)
                t.join();
            helpers_.clear();
            if (writing.joinable())
                writing.join();
            packs_.close();
            for (std::thread& t : packing)
                t.join();
            packing.clear();
            pipelined_ = false;
        };
        try {
            doc_.writePages(
                [&](Page&& page, int index) {
                    if (!pipelined_ && (single || index == 0 || running.elapsed() < threadsAfter)) {
                        pageObjects_.push_back(writePage(&page, index));
                        return;
                    }
                    if (!pipelined_)
                        startThreads();
                    if (!items_.push(Item{std::move(page), index, -1}))
                        throw ReportError(failure());
                },
                [&](int late) {
                    if (!pipelined_)
                        lateKnown(late);
                    else if (!items_.push(Item{Page(), -1, late}))
                        throw ReportError(failure());
                });
        } catch (...) {
            items_.close();
            jobs_.close();
            tasks_.close();
            packs_.close();
            joinThreads();
            throw;
        }
        if (pipelined_) {
            items_.push(Item{Page(), -1, -1}, true); // the end
            joinThreads();
            if (!failure().isEmpty())
                throw ReportError(failure());
        } else
            endPages();
        finish(pageObjects_);
    }

private:
    // --- threads --------------------------------------------------------
    struct Item {
        Page page;
        int index = -1; // a page laid out
        int late = -1; // or a late value known; neither: the last page was laid out
    };
    // A stream's data on its way to be deflated.
    enum PackingState { Queued, Deflating, Deflated };
    struct Packing {
        QByteArray data;
        QByteArray packed; // once Deflated
        std::atomic<int> state{Queued};
    };
    struct Task {
        int number = 0;
        QByteArray bytes; // the object's body, or a stream's data
        QByteArray extra; // a stream's dictionary entries
        bool stream = false;
        bool end = false;
        std::shared_ptr<Packing> packing; // a stream's data to deflate, instead of bytes
        Page spent; // (number 0) a page painted, to let go of
    };

    // Runs a thread's work; a failure stops the others.
    void guarded(const std::function<void()>& work)
    {
        try {
            work();
            return;
        } catch (const ReportError& e) {
            fail(e.message());
        } catch (const std::exception& e) {
            fail(QStringLiteral("The PDF could not be written: ") + QString::fromUtf8(e.what()));
        }
        items_.close();
        jobs_.close();
        tasks_.close();
        packs_.close();
    }

    void fail(const QString& message)
    {
        std::lock_guard<std::mutex> lock(failureMutex_);
        if (failure_.isEmpty())
            failure_ = message;
    }

    QString failure()
    {
        std::lock_guard<std::mutex> lock(failureMutex_);
        return failure_;
    }

    void paintPages()
    {
        while (std::optional<Item> item = items_.pop()) {
            if (item->index >= 0) {
                if (!helpers_.empty() && !pageHasPicture(item->page)) {
                    handOver(std::move(item->page), item->index);
                    continue;
                }
                finishJobs(0);
                pageObjects_.push_back(writePage(&item->page, item->index));
                letGo(std::move(item->page));
            } else if (item->late >= 0)
                lateKnown(item->late);
            else
                break;
        }
        if (!failure().isEmpty())
            return;
        endPages();
        tasks_.push(Task{0, {}, {}, false, true, {}, {}}, true);
    }

    // A page painted: its rows are let go by the writing thread.
    void letGo(Page&& page)
    {
        Task spent;
        spent.spent = std::move(page);
        tasks_.push(std::move(spent));
    }

    // --- painting helpers -----------------------------------------------
    // A page a painting helper paints: its objects are numbered and its
    // late elements registered here, in page order, as painting it here
    // would; its content and the glyphs it used first come back, and are
    // taken in page order, so the file is the one painting here would make.
    struct PageJob {
        Page page;
        int index = 0;
        std::vector<LaterElement> later;
        int contents = 0, pageObject = 0;
        QByteArray dictionary;
        // the helper's part
        QByteArray content;
        std::vector<std::vector<PdfFont::FirstUse>> uses; // by font
        bool painted = false; // false: the helper could not (its faces differ): painted here
        QString error;
        bool done = false; // under jobMutex_
    };

    class HelperPainter : public PagePainter {
    public:
        HelperPainter(const Document& doc, const std::vector<PdfFont*>& fonts, const std::vector<std::vector<TextFace>>& faces)
            : PagePainter(doc)
        {
            fonts_ = fonts;
            faces_ = faces;
            // the fixed texts are shaped again with this helper's faces
            for (std::vector<TextFace>& section : faces_)
                for (TextFace& face : section)
                    if (face.fixed) {
                        fixed_.push_back(std::make_unique<FixedText>());
                        face.fixed = fixed_.back().get();
                    }
        }
        // The job's page into its content; next is the buffer of the page after.
        void paint(PageJob& job, QByteArray&& next)
        {
            paintBands(job.page, job.index, &job.later);
            job.content = content_.take();
            content_.start(std::move(next));
        }

    private:
        std::vector<std::unique_ptr<FixedText>> fixed_;
    };

    bool pageHasPicture(const Page& page) const
    {
        for (const Band& b : page.bands)
            if (sectionPictures_[size_t(b.section)])
                return true;
        return false;
    }

    // Numbers the page's objects and hands it to a painting helper; takes
    // back the pages painted before it.
    void handOver(Page&& page, int index)
    {
        auto job = std::make_shared<PageJob>();
        pageImages_.clear();
        pageForms_.clear();
        job->later = laterElements(page, index);
        job->contents = newObject();
        job->pageObject = newObject();
        job->dictionary = pageDictionary(job->contents);
        pageObjects_.push_back(job->pageObject);
        job->page = std::move(page);
        job->index = index;
        inFlight_.push_back(job);
        if (!jobs_.push(job))
            throw ReportError(failure());
        finishJobs(MaxPagesAtHelpers);
    }

    // Takes back the pages painted, in page order, until at most `left` are
    // with the helpers (waiting for the first of them when more are).
    void finishJobs(size_t left)
    {
        while (!inFlight_.empty()) {
            PageJob& job = *inFlight_.front();
            {
                std::unique_lock<std::mutex> lock(jobMutex_);
                if (!job.done) {
                    if (inFlight_.size() <= left)
                        return;
                    jobDone_.wait(lock, [&] { return job.done; });
                }
            }
            if (!job.error.isEmpty())
                throw ReportError(job.error);
            if (job.painted) {
                for (size_t f = 0; f < job.uses.size(); ++f)
                    ownedFonts_[f]->addFirstUses(job.uses[f]);
            } else {
                paintBands(job.page, job.index, &job.later);
                job.content = content_.take();
                content_.start(spareBuffer());
            }
            queueStream(job.contents, std::move(job.content), QByteArray());
            object(job.pageObject, job.dictionary);
            letGo(std::move(job.page));
            inFlight_.pop_front();
        }
    }

    // A painting helper's thread: copies of the writer's faces of its own
    // (their fonts made on it, as a thread's font engines are its own, when
    // a character the faces' Latin-1 does not hold is met), then the pages
    // handed to it. Once a face cannot be made here, the pages from that
    // one on are painted by the painting thread.
    void helpPainting(const std::vector<QFont>& sources, bool canMakeFaces)
    {
        std::vector<std::unique_ptr<PdfFont>> own;
        std::vector<PdfFont*> fonts;
        for (size_t i = 0; i < sources.size(); ++i) {
            own.push_back(std::make_unique<PdfFont>(*ownedFonts_[i], sources[i], canMakeFaces));
            own.back()->recordFirstUses();
            fonts.push_back(own.back().get());
        }
        bool usable = true;
        HelperPainter painter(doc_, fonts, faces_);
        while (std::optional<std::shared_ptr<PageJob>> job = jobs_.pop()) {
            PageJob& j = **job;
            if (usable) {
                try {
                    painter.paint(j, spareBuffer());
                    j.painted = true;
                } catch (const PdfFont::FaceUnavailable&) {
                    usable = false;
                } catch (const ReportError& e) {
                    j.error = e.message();
                } catch (const std::exception& e) {
                    j.error = QStringLiteral("The PDF could not be written: ") + QString::fromUtf8(e.what());
                }
                // the glyphs of a page left to the painting thread are its to mark
                j.uses.resize(own.size());
                for (size_t f = 0; f < own.size(); ++f)
                    j.uses[f] = own[f]->takeFirstUses();
            }
            {
                std::lock_guard<std::mutex> lock(jobMutex_);
                j.done = true;
            }
            jobDone_.notify_all();
        }
    }

    // Every value is known now, the number of pages too: the elements that
    // waited for them, and an empty page for a report without pages.
    void endPages()
    {
        finishJobs(0);
        for (Waiting& w : waiting_)
            if (w.form >= 0)
                writeForm(w);
        waiting_.clear();
        if (pageObjects_.empty())
            pageObjects_.push_back(writePage(nullptr, 0));
    }

    void writeObjects()
    {
        while (std::optional<Task> t = tasks_.pop()) {
            if (t->end)
                break;
            if (t->number <= 0)
                continue; // a page painted: let go of here
            if (t->packing)
                emitPacked(t->number, *t->packing, t->extra);
            else if (t->stream)
                emitStream(t->number, t->bytes, t->extra);
            else
                emitObject(t->number, t->bytes);
            giveBack(std::move(t->bytes));
        }
    }

    // A packing thread: deflates the streams no other thread has taken.
    void packStreams()
    {
        Deflater deflater;
        while (std::optional<std::shared_ptr<Packing>> p = packs_.pop())
            pack(**p, deflater);
    }

    // Deflates p unless another thread has taken it; false then.
    bool pack(Packing& p, Deflater& deflater)
    {
        int queued = Queued;
        if (!p.state.compare_exchange_strong(queued, Deflating))
            return false;
        // done also when deflating failed, so that the writing thread never waits for it
        const auto done = [&] {
            {
                std::lock_guard<std::mutex> lock(packedMutex_);
                p.state = Deflated;
            }
            packed_.notify_all();
        };
        try {
            p.packed = deflater.compress(p.data);
        } catch (...) {
            done();
            throw;
        }
        giveBack(std::move(p.data));
        done();
        return true;
    }

    // A deflated stream into the file, deflated here if no packing thread has taken it.
    void emitPacked(int number, Packing& p, const QByteArray& extraEntries)
    {
        if (!pack(p, deflater_)) {
            std::unique_lock<std::mutex> lock(packedMutex_);
            packed_.wait(lock, [&] { return p.state == Deflated; });
        }
        emitStreamBytes(number, p.packed, true, extraEntries);
    }

    // A stream of pipelined data: deflated by a packing thread when worth it.
    void queueStream(int number, QByteArray&& data, const QByteArray& extraEntries)
    {
        Task task{number, {}, extraEntries, true, false, {}, {}};
        if (data.size() < SmallStream) {
            task.bytes = std::move(data);
            tasks_.push(std::move(task));
            return;
        }
        task.packing = std::make_shared<Packing>();
        task.packing->data = std::move(data);
        std::shared_ptr<Packing> packing = task.packing;
        tasks_.push(std::move(task));
        packs_.push(std::move(packing));
    }

    // --- output ---------------------------------------------------------
    void emit(const QByteArray& bytes)
    {
        buffer_ += bytes;
        position_ += bytes.size();
        if (buffer_.size() > (1 << 18))
            flush();
    }

    void flush()
    {
        if (buffer_.isEmpty())
            return;
        if (device_.write(buffer_) != buffer_.size())
            throw ReportError(QStringLiteral("The PDF file could not be written: %1").arg(device_.errorString()));
        buffer_.truncate(0); // its room is kept for the next part
    }

    int newObject() { return nextObject_++; }

    // A stream object: its data deflated into the file (by the writing
    // thread while the pages are painted).
    void streamObject(int number, const QByteArray& data, const QByteArray& extraEntries)
    {
        if (pipelined_)
            queueStream(number, QByteArray(data), extraEntries);
        else
            emitStream(number, data, extraEntries);
    }

    // The page's content goes to the writing thread whole; the painting goes
    // on in a buffer the writing thread is done with.
    void streamContent(int number, const QByteArray& extraEntries)
    {
        if (!pipelined_) {
            emitStream(number, content_.bytes(), extraEntries);
            return;
        }
        QByteArray next = spareBuffer();
        queueStream(number, content_.take(), extraEntries);
        content_.start(std::move(next));
    }

    // A content buffer the writing thread is done with, if there is one.
    QByteArray spareBuffer()
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        if (spare_.empty())
            return QByteArray();
        QByteArray next = std::move(spare_.back());
        spare_.pop_back();
        return next;
    }

    void giveBack(QByteArray&& buffer)
    {
        if (buffer.capacity() < (1 << 16) || buffer.isDetached() == false)
            return;
        std::lock_guard<std::mutex> lock(spareMutex_);
        if (spare_.size() < 8)
            spare_.push_back(std::move(buffer));
    }

    void object(int number, const QByteArray& body)
    {
        if (pipelined_)
            tasks_.push(Task{number, body, {}, false, false, {}, {}});
        else
            emitObject(number, body);
    }

    void emitStream(int number, const QByteArray& data, const QByteArray& extraEntries)
    {
        const bool small = data.size() < SmallStream;
        emitStreamBytes(number, small ? data : deflater_.compress(data), !small, extraEntries);
    }

    void emitStreamBytes(int number, const QByteArray& bytes, bool deflated, const QByteArray& extraEntries)
    {
        if (size_t(number) >= offsets_.size())
            offsets_.resize(size_t(number) + 1, 0);
        offsets_[size_t(number)] = position_;
        QByteArray head = QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(bytes.size());
        if (deflated)
            head += " /Filter /FlateDecode";
        if (!extraEntries.isEmpty())
            head += ' ' + extraEntries;
        head += " >>\nstream\n";
        emit(head);
        emit(bytes);
        emit("\nendstream\nendobj\n");
    }

    void emitObject(int number, const QByteArray& body)
    {
        if (size_t(number) >= offsets_.size())
            offsets_.resize(size_t(number) + 1, 0);
        offsets_[size_t(number)] = position_;
        emit(QByteArray::number(number) + " 0 obj\n");
        emit(body);
        emit("\nendobj\n");
    }

    static QByteArray ref(int number) { return QByteArray::number(number) + " 0 R"; }

    // --- faces ----------------------------------------------------------
    int fontFor(const TextStyle& style)
    {
        const QString key = (style.family.isEmpty() ? QStringLiteral("DejaVu Sans") : style.family)
                            + (style.bold ? QStringLiteral("|b") : QStringLiteral("|")) + (style.italic ? u'i' : u' ');
        const auto it = fontIndex_.constFind(key);
        if (it != fontIndex_.cend())
            return *it;
        QFont f = report::fontFor(style);
        f.setPixelSize(2048);
        auto font = std::make_unique<PdfFont>(QRawFont::fromFont(f));
        const int index = font->isValid() ? int(fonts_.size()) : -1;
        if (font->isValid()) {
            fonts_.push_back(font.get());
            ownedFonts_.push_back(std::move(font));
            fontSources_.push_back(f);
        }
        fontIndex_.insert(key, index);
        return index;
    }

    TextFace faceOf(const TextStyle& style)
    {
        TextFace face;
        face.font = fontFor(style);
        face.size = style.size;
        if (face.font < 0)
            return face;
        face.unitScale = style.size / fonts_[size_t(face.font)]->unitsPerEm();
        face.selectFont = "/F";
        appendPdfNumber(face.selectFont, double(face.font + 1));
        face.selectFont += ' ';
        appendPdfNumber(face.selectFont, face.size);
        face.selectFont += " Tf\n";
        // the painter's first baseline: the ascent at the resolution it writes PDF at
        face.ascent = QFontMetricsF(report::fontFor(style), &painterDevice()).ascent() * 72.0 / QtPdfDpi;
        return face;
    }

    TextFace textFace(const Element& e)
    {
        TextFace face = faceOf(e.style);
        if (e.value && e.value->kind == Node::Kind::Literal && !e.grow) {
            fixedTexts_.push_back(std::make_unique<FixedText>());
            face.fixed = fixedTexts_.back().get();
        }
        return face;
    }

    void prepareFaces()
    {
        faces_.resize(def_.sections.size());
        sectionPictures_.assign(def_.sections.size(), false);
        sectionWaits_.assign(def_.sections.size(), false);
        for (size_t s = 0; s < def_.sections.size(); ++s) {
            for (const Element& e : def_.sections[s].elements) {
                faces_[s].push_back(e.kind == Element::Kind::Text ? textFace(e) : TextFace{});
                if (e.kind == Element::Kind::Picture)
                    sectionPictures_[s] = true;
            }
            if (s >= doc_.needs.sections.size())
                sectionWaits_[s] = true;
            else
                for (const ElementNeeds& needs : doc_.needs.sections[s].elements)
                    if (needs.totalPages || !needs.calls.empty())
                        sectionWaits_[s] = true;
        }
    }

    void picture(const QRectF& r, const QByteArray& bytes) override
    {
        if (bytes.isEmpty() || r.isEmpty())
            return;
        const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        auto it = images_.find(key);
        if (it == images_.end())
            it = images_.insert(key, writeImage(bytes));
        const ImageObject& img = *it;
        if (img.number < 0)
            return;
        const std::pair<int, int> used{img.index, img.number};
        if (std::find(pageImages_.begin(), pageImages_.end(), used) == pageImages_.end())
            pageImages_.push_back(used);
        const QSizeF fitted = QSizeF(img.size).scaled(r.size(), Qt::KeepAspectRatio);
        endText();
        put("q ");
        content_.number(fitted.width());
        put(" 0 0 ");
        content_.number(fitted.height());
        put(' ');
        content_.number(r.left());
        put(' ');
        content_.number(pdfY(r.top() + fitted.height()));
        content_.put(" cm /Im" + QByteArray::number(img.index) + " Do Q\n");
    }

    struct ImageObject {
        int number = -1;
        int index = 0;
        QSize size;
    };

    ImageObject writeImage(const QByteArray& bytes)
    {
        ImageObject out;
        QImage img = QImage::fromData(bytes);
        if (img.isNull())
            return out;
        out.size = img.size();
        out.index = int(images_.size()) + 1;
        const QByteArray dims = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(img.width()) + " /Height "
                                + QByteArray::number(img.height()) + " /BitsPerComponent 8";
        const bool jpeg = bytes.startsWith("\xFF\xD8") && !img.hasAlphaChannel()
                          && (img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_Grayscale8);
        int smask = -1;
        if (img.hasAlphaChannel()) {
            const QImage alpha = img.convertToFormat(QImage::Format_Alpha8);
            QByteArray a;
            a.reserve(alpha.width() * alpha.height());
            for (int y = 0; y < alpha.height(); ++y)
                a.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
            smask = newObject();
            streamObject(smask, a, dims + " /ColorSpace /DeviceGray");
        }
        out.number = newObject();
        if (jpeg) {
            const QByteArray space = img.format() == QImage::Format_Grayscale8 ? "/DeviceGray" : "/DeviceRGB";
            object(out.number, "<< " + dims + " /ColorSpace " + space + " /Filter /DCTDecode /Length "
                                   + QByteArray::number(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream");
            return out;
        }
        const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
        QByteArray data;
        data.reserve(rgb.width() * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
        QByteArray extra = dims + " /ColorSpace /DeviceRGB";
        if (smask >= 0)
            extra += " /SMask " + ref(smask);
        streamObject(out.number, data, extra);
        return out;
    }

    void paint(const Page* page, int pageIndex)
    {
        pageImages_.clear();
        pageForms_.clear();
        if (page)
            paintBands(*page, pageIndex, nullptr);
        else
            resetContent();
    }

    // The elements of page that wait for values known later, each given its
    // form (numbered as painting it here would number them).
    std::vector<LaterElement> laterElements(const Page& page, int pageIndex)
    {
        std::vector<LaterElement> out;
        for (size_t bi = 0; bi < page.bands.size(); ++bi) {
            const Band& b = page.bands[bi];
            if (!sectionWaits_[size_t(b.section)])
                continue;
            const size_t count = def_.sections[size_t(b.section)].elements.size();
            for (size_t i = 0; i < count; ++i)
                if (!elementKnown(doc_, b, int(i)))
                    out.push_back(LaterElement{int(bi), int(i), later(page, b, int(i), pageIndex)});
        }
        return out;
    }

    int placeLater(const Page& page, const Band& b, int element, int pageIndex) override
    {
        return later(page, b, element, pageIndex);
    }

    // --- values known later -----------------------------------------------
    // An element waiting for late values: drawn later as a form the page
    // shows in its place.
    struct Waiting {
        int form = -1; // its object; -1 once written
        int section = 0;
        int element = 0;
        int page = 0; // its page's number (1-based)
        int unknown = 0; // late values not known yet
        Band band; // its band's place and summaries (no row index)
        std::shared_ptr<const Row> row; // only when it shows fields of the row
    };

    // Registers the element as waiting; answers its form.
    int later(const Page& page, const Band& b, int element, int pageIndex)
    {
        Waiting w;
        w.form = newObject();
        w.section = b.section;
        w.element = element;
        w.page = pageIndex + 1;
        w.band.section = b.section;
        w.band.y = b.y;
        w.band.height = b.height;
        const ElementNeeds& needs = doc_.needs.sections[size_t(b.section)].elements[size_t(element)];
        if (needs.fields && b.row >= 0 && size_t(b.row) < page.rows.size())
            w.row = page.rows[size_t(b.row)];
        if (!needs.calls.empty())
            w.band.summaries = b.summaries;
        const int index = int(waiting_.size());
        for (int k : needs.calls) {
            const SummaryValue& v = b.summaries[size_t(k)];
            if (v.late >= 0 && !doc_.lateValue(v.late)) {
                ++w.unknown;
                waitingOn_.emplace(v.late, index);
            }
        }
        const int form = w.form;
        pageForms_.push_back(form);
        waiting_.push_back(std::move(w));
        return form;
    }

    void lateKnown(int late)
    {
        const auto [from, to] = waitingOn_.equal_range(late);
        std::vector<int> ready;
        for (auto it = from; it != to; ++it) {
            Waiting& w = waiting_[size_t(it->second)];
            if (--w.unknown == 0 && w.form >= 0
                && (!doc_.needs.sections[size_t(w.section)].elements[size_t(w.element)].totalPages || doc_.totalPages()))
                ready.push_back(it->second);
        }
        waitingOn_.erase(from, to);
        if (!ready.empty())
            finishJobs(0); // the pages before the forms, as painting here does
        for (int i : ready)
            writeForm(waiting_[size_t(i)]);
    }

    void writeForm(Waiting& w)
    {
        std::swap(content_, formContent_);
        const bool inText = inText_;
        const qint64 lineX = lineX_, lineY = lineY_;
        const int font = currentFont_;
        const double size = currentSize_, width = lineWidth_;
        resetContent();
        Page page;
        if (w.row) {
            page.rows.push_back(w.row);
            w.band.row = 0;
        }
        const EvalEnv env = bandEnv(doc_, page, w.band, w.page);
        element(def_.sections[size_t(w.section)].elements[size_t(w.element)], faces_[size_t(w.section)][size_t(w.element)],
                w.band, env);
        endText();
        QByteArray box = "/Type /XObject /Subtype /Form /BBox [0 0 ";
        appendPdfNumber(box, def_.page.width);
        box += ' ';
        appendPdfNumber(box, def_.page.height);
        box += "] /Resources << " + ProcSet + " /Font " + ref(FontsObject) + " >>";
        streamContent(w.form, box);
        w.form = -1;
        w.row.reset();
        w.band = Band();
        std::swap(content_, formContent_);
        inText_ = inText;
        lineX_ = lineX;
        lineY_ = lineY;
        currentFont_ = font;
        currentSize_ = size;
        lineWidth_ = width;
    }

    int writePage(const Page* page, int pageIndex)
    {
        paint(page, pageIndex);
        const int contents = newObject();
        streamContent(contents, QByteArray());
        const int pageObject = newObject();
        object(pageObject, pageDictionary(contents));
        return pageObject;
    }

    // The page object of the page painted last (its pictures and forms).
    QByteArray pageDictionary(int contents) const
    {
        QByteArray box = "[0 0 ";
        appendPdfNumber(box, def_.page.width);
        box += ' ';
        appendPdfNumber(box, def_.page.height);
        box += ']';
        QByteArray resources = "<< " + ProcSet + " /Font " + ref(FontsObject);
        if (!pageImages_.empty() || !pageForms_.empty()) {
            resources += " /XObject << ";
            for (const auto& [index, number] : pageImages_)
                resources += "/Im" + QByteArray::number(index) + ' ' + ref(number) + ' ';
            for (int form : pageForms_)
                resources += "/L" + QByteArray::number(form) + ' ' + ref(form) + ' ';
            resources += ">>";
        }
        resources += " >>";
        return "<< /Type /Page /Parent " + ref(PagesObject) + " /MediaBox " + box + " /Resources " + resources + " /Contents "
               + ref(contents) + " >>";
    }

    void finish(const std::vector<int>& pageObjects)
    {
        QByteArray fonts;
        for (size_t i = 0; i < ownedFonts_.size(); ++i) {
            const int first = nextObject_;
            nextObject_ += PdfFont::ObjectCount;
            // a subset tag of six capitals, one per face
            QByteArray tag = "CVRAA";
            tag += char('A' + i % 26);
            fonts_[i]->writeObjects(first, tag, deflater_, [this](int n, const QByteArray& body) { object(n, body); });
            fonts += "/F" + QByteArray::number(qulonglong(i + 1)) + ' ' + ref(first) + ' ';
        }
        object(FontsObject, "<< " + fonts + ">>");
        QByteArray kids;
        for (int p : pageObjects)
            kids += ref(p) + ' ';
        object(PagesObject, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qulonglong(pageObjects.size())) + " >>");
        object(CatalogObject, "<< /Type /Catalog /Pages " + ref(PagesObject) + " >>");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        object(InfoObject, "<< /Title " + pdfTextString(doc_.title()) + " /Creator " + pdfTextString(QStringLiteral("Corvane"))
                               + " /Producer " + pdfTextString(QStringLiteral("Corvane")) + " /CreationDate (D:"
                               + now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>");
        const qint64 xref = position_;
        QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(offsets_.size())) + "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets_.size(); ++i)
            table += QByteArray::number(offsets_[i]).rightJustified(10, '0') + " 00000 n \n";
        emit(table);
        emit("trailer\n<< /Size " + QByteArray::number(qulonglong(offsets_.size())) + " /Root " + ref(CatalogObject) + " /Info "
             + ref(InfoObject) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        flush();
    }

    QIODevice& device_;
    QByteArray buffer_;
    qint64 position_ = 0;
    std::vector<qint64> offsets_;
    int nextObject_ = FirstFreeObject;
    Deflater deflater_;

    std::vector<std::unique_ptr<PdfFont>> ownedFonts_; // fonts_ points at them
    std::vector<QFont> fontSources_; // what each was made from
    QHash<QString, int> fontIndex_;
    std::vector<std::unique_ptr<FixedText>> fixedTexts_; // the faces' fixed texts
    QHash<QByteArray, ImageObject> images_;
    std::vector<std::pair<int, int>> pageImages_; // the pictures of the page being written: name and object
    std::vector<int> pageForms_; // its elements drawn later
    std::vector<int> pageObjects_;
    std::vector<Waiting> waiting_;
    Channel<Item> items_{16}; // from the layout to the painting
    Channel<Task> tasks_{64, 16}; // from the painting to the writing, woken for a few pages at a time
    Channel<std::shared_ptr<Packing>> packs_{64, 4}; // from the painting to the packing threads
    std::mutex packedMutex_;
    std::condition_variable packed_; // a stream is deflated
    bool pipelined_ = false; // objects go to the writing thread
    std::mutex spareMutex_;
    std::vector<QByteArray> spare_; // content buffers the writing thread is done with
    std::mutex failureMutex_;
    QString failure_;
    std::vector<std::thread> helpers_; // painting helpers
    // From the painting thread to its helpers, woken for every page: a page
    // is worth the switch, and the painting thread waits for them in order.
    Channel<std::shared_ptr<PageJob>> jobs_{64};
    std::deque<std::shared_ptr<PageJob>> inFlight_; // the pages handed over, in page order
    std::mutex jobMutex_;
    std::condition_variable jobDone_; // a helper is done with a page
    std::vector<bool> sectionPictures_; // by section: it has a picture element
    std::vector<bool> sectionWaits_; // by section: an element of it may wait for late values
    std::unordered_multimap<int, int> waitingOn_; // late value -> index into waiting_

};

} // namespace

void writeReportPdf(const Document& doc, QIODevice& device) { Writer(doc, device).run(); }

void prepareFonts()
{
    QString latin;
    for (char16_t c = 32; c < 256; ++c)
        if (c < 127 || c > 160)
            latin += QChar(c);
    std::vector<quint16> glyphs;
    for (const bool bold : {false, true}) {
        TextStyle style;
        style.bold = bold;
        QFont f = report::fontFor(style);
        f.setPixelSize(2048);
        PdfFont font(QRawFont::fromFont(f)); // what it learns of the face stays with it
        if (font.isValid())
            font.glyphsOf(latin, glyphs);
        // the first baselines (faceOf) at the sizes the shipped reports print
        // in: each size is a font engine of its own, found through the system's
        // font configuration
        for (const double size : {7.0, 8.0, 9.0, 10.0, 11.0, 14.0}) {
            style.size = size;
            QFontMetricsF(report::fontFor(style), &painterDevice()).ascent();
        }
    }
}

void prepareFontsInBackground()
{
    QThreadPool::globalInstance()->start([] {
        prepareFonts();
        // each thread keeps font engines of its own: the application's thread
        // then makes its own, from what is read now (the application waits
        // for this pool before it goes, and drops the call if it is going)
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { prepareFonts(); }, Qt::QueuedConnection);
    });
}

} // namespace report
