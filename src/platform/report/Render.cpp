/*
 * Turns laid-out pages into paint or into a list of texts. For each band, bandEnv gathers the row,
 * the page fields and the summaries, and elementKnown tells whether an element's values are there
 * yet. An expression is then evaluated in that environment and formatted. Where values are still
 * to come, renderPage leaves the element out and goes on, while pageTexts has the whole document
 * laid out first. Layout measures are points, scaled to device pixels in renderPage.
 */
#include "platform/report/Render.h"

#include "platform/report/Formats.h"
#include "platform/report/WrappedText.h"

#include <QImage>
#include <QPainter>

namespace report {

namespace {

// The picture keeps its proportions and sits at the top left, so spare room is left on the right
// or below: 200 x 100 pixels in a 50 x 50 box are drawn 50 x 25. Bytes that do not decode to an
// image draw nothing.
void drawPicture(QPainter& p, const QRectF& r, const QByteArray& bytes)
{
    QImage img = QImage::fromData(bytes);
    if (img.isNull() || r.isEmpty())
        return;
    const QSizeF fitted = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(r.topLeft(), fitted), img);
}

} // namespace

QFont fontFor(const TextStyle& style)
{
    QFont f(style.family.isEmpty() ? QStringLiteral("DejaVu Sans") : style.family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    return f;
}

double wrappedTextHeight(const QString& text, const TextStyle& style, double width)
{
    // The test is on the optional, not on the number: a count of 0 is still an answer. Without a
    // count the text is measured by the slower-to-reach second way below.
    if (const std::optional<int> lines = wrappedLineCount(text, style, width))
        return linesHeight(*lines, style);
    return paintersWrappedHeight(text, style, width);
}

EvalEnv bandEnv(const Document& doc, const Page& page, const Band& band, int pageNumber)
{
    EvalEnv env;
    env.def = doc.def.get();
    // A band without a row of its own has a negative index; that, or an index past the page's
    // rows, gives a null row. The pointer is borrowed from the page, which must outlive env.
    env.row = band.row >= 0 && size_t(band.row) < page.rows.size() ? page.rows[size_t(band.row)].get() : nullptr;
    env.pageNumber = pageNumber;
    env.totalPages = doc.totalPages().value_or(0);
    env.printTime = doc.printTime;
    const std::vector<SummaryCall>& calls = doc.needs.sections[size_t(band.section)].calls;
    // The closure holds references to doc and band, so env must not outlive either.
    if (!calls.empty())
        env.summary = [&doc, &band, &calls](const Node& call) {
            // The section's calls and the band's summaries run in parallel, matched by index. A
            // call is recognised by its node's address, so the tree evaluated must be the
            // document's own: a copy of it would get Null.
            for (size_t k = 0; k < calls.size() && k < band.summaries.size(); ++k) {
                if (calls[k].node != &call)
                    continue;
                const SummaryValue& v = band.summaries[k];
                // A negative late means the value is stored here; otherwise it is the number of a
                // late value held by the document.
                if (v.late < 0)
                    return v.value;
                return doc.lateValue(v.late).value_or(db::Value());
            }
            return db::Value();
        };
    return env;
}

bool elementKnown(const Document& doc, const Band& band, int element, const EvalEnv* env)
{
    const ElementNeeds& needs = doc.needs.sections[size_t(band.section)].elements[size_t(element)];
    // With env, its own count decides: if env took 0 and the layout then ended at 12 pages, the
    // element still counts as unknown instead of printing 0.
    if (needs.totalPages && (env ? env->totalPages == 0 : !doc.totalPages()))
        return false;
    for (int k : needs.calls)
        if (size_t(k) < band.summaries.size() && band.summaries[size_t(k)].late >= 0
            && !doc.lateValue(band.summaries[size_t(k)].late))
            return false;
    return true;
}

namespace {

bool pageKnown(const Document& doc, const Page& page)
{
    for (const Band& b : page.bands)
        for (size_t e = 0; e < doc.def->sections[size_t(b.section)].elements.size(); ++e)
            if (!elementKnown(doc, b, int(e)))
                return false;
    return true;
}

} // namespace

QStringList pageTexts(const Document& doc, int pageIndex)
{
    QStringList out;
    auto page = doc.page(pageIndex);
    if (!page)
        return out;
    // the texts as printed: the values known later are waited for
    if (!pageKnown(doc, *page)) {
        // This comes before the environments are built, as bandEnv copies the page count when it
        // is called.
        doc.layOutAll();
        page = doc.page(pageIndex);
        if (!page)
            return out;
    }
    for (const Band& b : page->bands) {
        const EvalEnv env = bandEnv(doc, *page, b, pageIndex + 1);
        for (const Element& e : doc.def->sections[size_t(b.section)].elements)
            if (e.kind == Element::Kind::Text) {
                const QString t = formatValue(evaluate(*e.value, env), e.format);
                if (!t.isEmpty())
                    out << t;
            }
    }
    return out;
}

bool renderPage(QPainter& p, const Document& doc, int pageIndex, double dpi)
{
    const auto page = doc.page(pageIndex);
    // With no such page nothing was left out, so the answer is true.
    if (!page)
        return true;
    bool whole = true;
    const Definition& def = *doc.def;
    const double s = dpi / 72.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Band& b : page->bands) {
        const Section& sec = def.sections[size_t(b.section)];
        const EvalEnv env = bandEnv(doc, *page, b, pageIndex + 1);
        for (size_t i = 0; i < sec.elements.size(); ++i) {
            const Element& e = sec.elements[i];
            if (!elementKnown(doc, b, int(i), &env)) {
                // The other elements are still painted; the caller learns that the page is
                // incomplete.
                whole = false;
                continue;
            }
            // The left margin is added here, but no top margin: b.y counts from the top of the
            // page. With a margin of 36, x of 10 and 144 dpi, s is 2 and the left edge is 92.
            QRectF r((def.page.marginLeft + e.x) * s, (b.y + e.y) * s, e.w * s, e.h * s);
            switch (e.kind) {
            case Element::Kind::Text: {
                const QString text = formatValue(evaluate(*e.value, env), e.format);
                if (text.isEmpty())
                    break;
                int flags = Qt::AlignTop;
                flags |= e.style.align == Align::Center ? Qt::AlignHCenter : e.style.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
                p.setFont(fontFor(e.style));
                p.setPen(Qt::black);
                if (e.grow) {
                    // A growing text gets the rest of its band: with e.h 12, e.y 4 and a band 40
                    // high, it has 36 points.
                    r.setHeight(std::max(e.h, b.height - e.y) * s);
                    p.drawText(r, flags | Qt::TextWordWrap, text);
                } else {
                    p.save();
                    // The text is cut at the sides of its box but may reach a quarter of the
                    // height below it: a box 12 high clips at 15. TextDontClip leaves the cutting
                    // to this rectangle, and the save and restore around it keep the clip from
                    // later elements.
                    p.setClipRect(r.adjusted(0, 0, 0, r.height() * 0.25));
                    p.drawText(r, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
                    p.restore();
                }
                break;
            }
            case Element::Kind::Picture:
                drawPicture(p, r, evaluate(*e.value, env).toBytes());
                break;
            case Element::Kind::Line:
                p.setPen(QPen(Qt::black, e.thickness * s));
                // A line runs along the top edge of its rectangle; the height plays no part.
                p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
                break;
            case Element::Kind::Box:
                p.setPen(QPen(Qt::black, e.thickness * s));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                break;
            }
        }
    }
    p.restore();
    return whole;
}

} // namespace report
