#include "platform/report/Render.h"

#include "platform/report/Formats.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace report {

namespace {

constexpr double MeasureDpi = 720;

// The rows a summary covers: the band's own, or those of the group named by
// the call's second argument around the band's row.
std::pair<int, int> summaryScope(const Document& doc, const Band& band, const Node& call)
{
    const int n = int(doc.rows.size());
    if (call.args.size() < 2 || band.row < 0) {
        if (band.first < 0)
            return {0, n - 1};
        return {band.first, band.last};
    }
    const Node& g = *call.args[1];
    std::vector<int> slots;
    for (const Group& grp : doc.def->groups) {
        for (size_t i = 0; i < doc.slots.size(); ++i)
            if (doc.slots[i].tableIndex == grp.field.tableIndex && doc.slots[i].column == grp.field.column)
                slots.push_back(int(i));
        if (grp.field.tableIndex == g.tableIndex && grp.field.column == g.column)
            break;
    }
    const auto same = [&](int a, int b) {
        for (int s : slots) {
            const db::Value& x = doc.rows[size_t(a)][size_t(s)];
            const db::Value& y = doc.rows[size_t(b)][size_t(s)];
            if (x.isNull() != y.isNull())
                return false;
            if (!x.isNull()) {
                const auto c = compareValues(x, y);
                if (!c || *c != 0)
                    return false;
            }
        }
        return true;
    };
    int first = band.row, last = band.row;
    while (first > 0 && same(first - 1, band.row))
        --first;
    while (last + 1 < n && same(last + 1, band.row))
        ++last;
    return {first, last};
}

db::Value summarize(const Document& doc, const Band& band, const Node& call, const EvalEnv& base)
{
    const auto [first, last] = summaryScope(doc, band, call);
    EvalEnv env = base;
    env.summary = nullptr;
    qint64 count = 0;
    qint64 intSum = 0;
    db::Currency moneySum;
    double doubleSum = 0;
    bool anyDouble = false, anyMoney = false;
    for (int r = first; r <= last && r >= 0; ++r) {
        env.row = &doc.rows[size_t(r)];
        const db::Value v = evaluate(*call.args[0], env);
        if (v.isNull())
            continue;
        ++count;
        if (call.func != Func::Sum)
            continue;
        switch (v.kind()) {
        case db::Value::Kind::Double: anyDouble = true; doubleSum += v.toDouble(); break;
        case db::Value::Kind::Currency: anyMoney = true; moneySum += v.toCurrency(); break;
        default: intSum += v.toLong(); break;
        }
    }
    if (call.func == Func::Count)
        return db::Value(count);
    if (anyDouble)
        return db::Value(doubleSum + moneySum.toDouble() + double(intSum));
    if (anyMoney)
        return db::Value(moneySum + db::Currency::fromUnits(intSum * db::Currency::Scale));
    return db::Value(intSum);
}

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
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
    device.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
    const QFontMetricsF fm(fontFor(style), &device);
    const double scale = MeasureDpi / 72.0;
    const QRectF r = fm.boundingRect(QRectF(0, 0, width * scale, 1e7), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return r.height() / scale;
}

EvalEnv bandEnv(const Document& doc, const Band& band, int pageNumber)
{
    EvalEnv env;
    env.def = doc.def.get();
    env.row = band.row >= 0 && size_t(band.row) < doc.rows.size() ? &doc.rows[size_t(band.row)] : nullptr;
    env.pageNumber = pageNumber;
    env.totalPages = doc.pageCount();
    env.printTime = doc.printTime;
    const EvalEnv base = env;
    env.summary = [&doc, band, base](const Node& call) { return summarize(doc, band, call, base); };
    return env;
}

QStringList pageTexts(const Document& doc, int pageIndex)
{
    QStringList out;
    doc.ensurePage(pageIndex);
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return out;
    for (const Band& b : doc.pages[size_t(pageIndex)].bands) {
        const EvalEnv env = bandEnv(doc, b, pageIndex + 1);
        for (const Element& e : doc.def->sections[size_t(b.section)].elements)
            if (e.kind == Element::Kind::Text) {
                const QString t = formatValue(evaluate(*e.value, env), e.format);
                if (!t.isEmpty())
                    out << t;
            }
    }
    return out;
}

void renderPage(QPainter& p, const Document& doc, int pageIndex, double dpi)
{
    doc.ensurePage(pageIndex);
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    const Definition& def = *doc.def;
    const double s = dpi / 72.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Band& b : doc.pages[size_t(pageIndex)].bands) {
        const Section& sec = def.sections[size_t(b.section)];
        const EvalEnv env = bandEnv(doc, b, pageIndex + 1);
        for (const Element& e : sec.elements) {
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
                    r.setHeight(std::max(e.h, b.height - e.y) * s);
                    p.drawText(r, flags | Qt::TextWordWrap, text);
                } else {
                    p.save();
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
}

} // namespace report
