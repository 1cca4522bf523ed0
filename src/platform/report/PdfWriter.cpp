#include "platform/report/PdfWriter.h"

#include "platform/report/Formats.h"
#include "platform/report/PdfFont.h"
#include "platform/report/PdfSyntax.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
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

// A text element's font as the writer uses it.
struct TextFace {
    int font = -1;              // index into the writer's fonts
    double size = 0;            // points
    double ascent = 0;          // points, as the painter places the first baseline
    double unitScale = 0;       // points per font unit
};

class Writer {
public:
    Writer(const Document& doc, QIODevice& device) : doc_(doc), def_(*doc.def), device_(device) {}

    void run()
    {
        offsets_.assign(FirstFreeObject, 0);
        nextObject_ = FirstFreeObject;
        emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        prepareFaces();
        doc_.writePages([this](const Page& page, int index) { pageObjects_.push_back(writePage(&page, index)); },
                        [this](int late) { lateKnown(late); });
        // every value is known now, the number of pages too
        for (size_t i = 0; i < waiting_.size(); ++i)
            if (waiting_[i].form >= 0)
                writeForm(waiting_[i]);
        waiting_.clear();
        if (pageObjects_.empty())
            pageObjects_.push_back(writePage(nullptr, 0));
        finish(pageObjects_);
    }

private:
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
        buffer_.clear();
    }

    int newObject() { return nextObject_++; }

    void object(int number, const QByteArray& body)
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
        if (font->isValid())
            fonts_.push_back(std::move(font));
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
        // the painter's first baseline: the ascent at the resolution it writes PDF at
        face.ascent = QFontMetricsF(report::fontFor(style), &painterDevice()).ascent() * 72.0 / QtPdfDpi;
        return face;
    }

    void prepareFaces()
    {
        faces_.resize(def_.sections.size());
        for (size_t s = 0; s < def_.sections.size(); ++s)
            for (const Element& e : def_.sections[s].elements)
                faces_[s].push_back(e.kind == Element::Kind::Text ? faceOf(e.style) : TextFace{});
    }

    // --- page content ---------------------------------------------------
    double pdfY(double y) const { return def_.page.height - y; }

    void beginText()
    {
        if (!inText_) {
            content_ += "BT\n";
            inText_ = true;
        }
    }

    void endText()
    {
        if (inText_) {
            content_ += "ET\n";
            inText_ = false;
        }
    }

    void setLineWidth(double w)
    {
        if (w == lineWidth_)
            return;
        appendPdfNumber(content_, w);
        content_ += " w\n";
        lineWidth_ = w;
    }

    void showGlyphs(const TextFace& face, double x, double baseline)
    {
        beginText();
        if (face.font != currentFont_ || face.size != currentSize_) {
            content_ += "/F" + QByteArray::number(face.font + 1) + ' ';
            appendPdfNumber(content_, face.size);
            content_ += " Tf\n";
            currentFont_ = face.font;
            currentSize_ = face.size;
        }
        content_ += "1 0 0 1 ";
        appendPdfNumber(content_, x);
        content_ += ' ';
        appendPdfNumber(content_, pdfY(baseline));
        content_ += " Tm ";
        appendGlyphString(content_, glyphs_);
        content_ += " Tj\n";
    }

    void rectangle(double x, double top, double w, double h)
    {
        appendPdfNumber(content_, x);
        content_ += ' ';
        appendPdfNumber(content_, pdfY(top + h));
        content_ += ' ';
        appendPdfNumber(content_, w);
        content_ += ' ';
        appendPdfNumber(content_, h);
        content_ += " re";
    }

    void beginClip(double x, double top, double w, double h)
    {
        endText();
        content_ += "q ";
        rectangle(x, top, w, h);
        content_ += " W n\n";
        saved_ = {currentFont_, currentSize_, lineWidth_};
    }

    void endClip()
    {
        endText();
        content_ += "Q\n";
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
    void drawLine(const TextFace& face, const TextStyle& style, double width, double boxX, double boxW, double top)
    {
        double x = boxX;
        if (style.align == Align::Right)
            x = boxX + boxW - width;
        else if (style.align == Align::Center)
            x = boxX + (boxW - width) / 2;
        const double baseline = top + face.ascent;
        showGlyphs(face, x, baseline);
        if (style.underline) {
            const PdfFont& font = *fonts_[size_t(face.font)];
            endText();
            rectangle(x, baseline + font.underlinePosition() * face.unitScale, width,
                      std::max(0.1, font.lineThickness() * face.unitScale));
            content_ += " f\n";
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
        const double width = shape(face, text);
        const bool clip = width > e.w + 0.01 || tall > e.h * 1.25 + 0.01;
        if (clip)
            beginClip(x, top, e.w, e.h * 1.25);
        drawLine(face, e.style, width, x, e.w, top);
        if (clip)
            endClip();
    }

    // Text wrapped at word boundaries as the painter wraps it.
    void wrapped(const Element& e, const TextFace& face, const QString& text, double x, double top)
    {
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
            QStringView part = QStringView(text).mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && (part.back().isSpace()))
                part.chop(1);
            if (!part.isEmpty())
                drawLine(face, e.style, shape(face, part), x, e.w, top + line.y() / scale);
        }
    }

    void picture(const QRectF& r, const QByteArray& bytes)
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
        content_ += "q ";
        appendPdfNumber(content_, fitted.width());
        content_ += " 0 0 ";
        appendPdfNumber(content_, fitted.height());
        content_ += ' ';
        appendPdfNumber(content_, r.left());
        content_ += ' ';
        appendPdfNumber(content_, pdfY(r.top() + fitted.height()));
        content_ += " cm /Im" + QByteArray::number(img.index) + " Do Q\n";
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
            object(smask, pdfStream(a, dims + " /ColorSpace /DeviceGray", &deflater_));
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
        object(out.number, pdfStream(data, extra, &deflater_));
        return out;
    }

    // The element drawn where the band places it.
    void element(const Element& e, const TextFace& face, const Band& b, const EvalEnv& env)
    {
        const double x = def_.page.marginLeft + e.x, top = b.y + e.y;
        switch (e.kind) {
        case Element::Kind::Text: {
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
            appendPdfNumber(content_, x);
            content_ += ' ';
            appendPdfNumber(content_, pdfY(top));
            content_ += " m ";
            appendPdfNumber(content_, x + e.w);
            content_ += ' ';
            appendPdfNumber(content_, pdfY(top));
            content_ += " l S\n";
            break;
        case Element::Kind::Box:
            endText();
            setLineWidth(e.thickness);
            rectangle(x, top, e.w, e.h);
            content_ += " S\n";
            break;
        }
    }

    void resetContent()
    {
        content_.clear();
        content_ += "2 J 2 j\n";
        inText_ = false;
        currentFont_ = -1;
        currentSize_ = 0;
        lineWidth_ = 1;
    }

    void paint(const Page* page, int pageIndex)
    {
        resetContent();
        pageImages_.clear();
        pageForms_.clear();
        if (!page)
            return;
        for (const Band& b : page->bands) {
            const Section& sec = def_.sections[size_t(b.section)];
            const std::vector<TextFace>& faces = faces_[size_t(b.section)];
            const EvalEnv env = bandEnv(doc_, *page, b, pageIndex + 1);
            for (size_t i = 0; i < sec.elements.size(); ++i) {
                if (elementKnown(doc_, b, int(i)))
                    element(sec.elements[i], faces[i], b, env);
                else
                    later(*page, b, int(i), pageIndex);
            }
        }
        endText();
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

    void later(const Page& page, const Band& b, int element, int pageIndex)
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
        endText();
        content_ += "/L" + QByteArray::number(w.form) + " Do\n";
        pageForms_.push_back(w.form);
        waiting_.push_back(std::move(w));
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
        for (int i : ready)
            writeForm(waiting_[size_t(i)]);
    }

    void writeForm(Waiting& w)
    {
        const QByteArray pageContent = std::move(content_);
        const bool inText = inText_;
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
        object(w.form, pdfStream(content_, box, &deflater_));
        w.form = -1;
        w.row.reset();
        w.band = Band();
        content_ = std::move(pageContent);
        inText_ = inText;
        currentFont_ = font;
        currentSize_ = size;
        lineWidth_ = width;
    }

    int writePage(const Page* page, int pageIndex)
    {
        paint(page, pageIndex);
        const int contents = newObject();
        object(contents, pdfStream(content_, QByteArray(), &deflater_));
        const int pageObject = newObject();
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
        object(pageObject, "<< /Type /Page /Parent " + ref(PagesObject) + " /MediaBox " + box + " /Resources " + resources
                               + " /Contents " + ref(contents) + " >>");
        return pageObject;
    }

    void finish(const std::vector<int>& pageObjects)
    {
        QByteArray fonts;
        for (size_t i = 0; i < fonts_.size(); ++i) {
            const int first = nextObject_;
            nextObject_ += PdfFont::ObjectCount;
            // a subset tag of six capitals, one per face
            QByteArray tag = "CVRAA";
            tag += char('A' + i % 26);
            fonts_[i]->writeObjects(first, tag, [this](int n, const QByteArray& body) { object(n, body); });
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

    struct Saved {
        int font = -1;
        double size = 0;
        double lineWidth = 1;
    };

    const Document& doc_;
    const Definition& def_;
    QIODevice& device_;
    QByteArray buffer_;
    qint64 position_ = 0;
    std::vector<qint64> offsets_;
    int nextObject_ = FirstFreeObject;
    Deflater deflater_;

    std::vector<std::unique_ptr<PdfFont>> fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<std::vector<TextFace>> faces_;   // by section, by element
    QHash<QByteArray, ImageObject> images_;
    std::vector<std::pair<int, int>> pageImages_; // the pictures of the page being written: name and object
    std::vector<int> pageForms_; // its elements drawn later
    std::vector<int> pageObjects_;
    std::vector<Waiting> waiting_;
    std::unordered_multimap<int, int> waitingOn_; // late value -> index into waiting_

    QByteArray content_;
    bool inText_ = false;
    int currentFont_ = -1;
    double currentSize_ = 0;
    double lineWidth_ = 1;
    Saved saved_;
    std::vector<quint16> glyphs_;
};

} // namespace

void writeReportPdf(const Document& doc, QIODevice& device) { Writer(doc, device).run(); }

} // namespace report
