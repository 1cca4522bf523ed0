/*
 * Reads a workbook back for tests in two independent ways. The XlsxFile constructor unpacks the
 * zip, parses its XML parts and fills maps keyed by cell reference and column number; the other
 * methods only look things up in those maps. ConvertWithLibreOffice instead has the office compute
 * and print the sheets as CSV and parses that. The constructor leaves its failure in error_ with
 * the maps empty, while the conversion reports through its error argument.
 */
#include "support/XlsxFile.h"

#include "platform/base/CsvReader.h"
#include "support/Soffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <pugixml.hpp>
#include <zip.h>

#include <string>

namespace testenv {

namespace {

// Copies one part of the archive whole into a string, which also gives the terminating null that
// load_string needs. A part that is absent, cannot be opened or yields fewer bytes than its listed
// size gives nullopt, so a truncated part is never parsed.
std::optional<std::string> entry(zip_t* za, const char* name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za, name, 0, &st) != 0)
        return std::nullopt;
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(za, st.index, 0);
    if (!f)
        return std::nullopt;
    const bool read = zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
    zip_fclose(f);
    if (!read)
        return std::nullopt;
    return data;
}

QString text(const pugi::xml_node& n) { return QString::fromUtf8(n.text().get()); }
QString attr(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

// The text of a string item: its <t>, or the <t> of each of its runs.
QString stringItem(const pugi::xml_node& si)
{
    if (si.child("t"))
        return text(si.child("t"));
    QString s;
    for (pugi::xml_node r : si.children("r"))
        s += text(r.child("t"));
    return s;
}

// Names the format of an id that the workbook does not define itself. An id without a case keeps
// its number, so 49 reads "builtin 49" and a failed comparison still shows which one it was.
QString builtInFormat(int id)
{
    switch (id) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 14:
        return QStringLiteral("m/d/yyyy");
    case 22:
        return QStringLiteral("m/d/yyyy h:mm");
    default:
        return QStringLiteral("builtin %1").arg(id);
    }
}

} // namespace

XlsxFile::XlsxFile(const QString& path)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) {
        error_ = QStringLiteral("cannot open %1 (libzip %2)").arg(path).arg(code);
        return;
    }
    const auto workbook = entry(za, "xl/workbook.xml");
    const auto sheet = entry(za, "xl/worksheets/sheet1.xml");
    const auto styles = entry(za, "xl/styles.xml");
    const auto strings = entry(za, "xl/sharedStrings.xml");
    // The parts are already copied into strings, so the archive can go before any parsing;
    // discarding closes it without writing.
    zip_discard(za);
    pugi::xml_document wb, ws, st, ss;
    // The shared strings are not required here: without them the list below stays empty and the
    // rest is still read.
    if (!workbook || !sheet || !styles || !wb.load_string(workbook->c_str()) || !ws.load_string(sheet->c_str())
        || !st.load_string(styles->c_str())) {
        error_ = QStringLiteral("%1 lacks a readable workbook, sheet or styles part").arg(path);
        return;
    }
    sheetName_ = attr(wb.child("workbook").child("sheets").child("sheet"), "name");
    fullCalcOnLoad_ = wb.child("workbook").child("calcPr").attribute("fullCalcOnLoad").as_bool();

    // A cell of type "s" holds a position in this list, so each item adds one entry, even an empty
    // one; skipping any would shift the texts after it.
    QStringList shared;
    if (strings && ss.load_string(strings->c_str()))
        for (pugi::xml_node si : ss.child("sst").children("si"))
            shared << stringItem(si);

    // styles: number formats, fonts, cell formats
    std::map<int, QString> formats;
    for (pugi::xml_node f : st.child("styleSheet").child("numFmts").children("numFmt"))
        formats[f.attribute("numFmtId").as_int()] = attr(f, "formatCode");
    struct Font {
        bool bold;
        QString name;
        double size;
    };
    std::vector<Font> fonts;
    for (pugi::xml_node f : st.child("styleSheet").child("fonts").children("font"))
        fonts.push_back({bool(f.child("b")), attr(f.child("name"), "val"), f.child("sz").attribute("val").as_double()});
    // These nodes are handles into `st`, which must outlive them. A cell's "s" is a position in
    // this list, as fontId is in `fonts`, so both keep the file's order.
    std::vector<pugi::xml_node> xfs;
    for (pugi::xml_node x : st.child("styleSheet").child("cellXfs").children("xf"))
        xfs.push_back(x);

    const pugi::xml_node root = ws.child("worksheet");
    // One <col> may cover a range of columns, counted from 1: min 2, max 4, width 12 sets columns
    // 2, 3 and 4 to 12 each.
    for (pugi::xml_node c : root.child("cols").children("col"))
        for (int i = c.attribute("min").as_int(); i <= c.attribute("max").as_int(); ++i)
            widths_[i] = c.attribute("width").as_double();
    for (pugi::xml_node r : root.child("sheetData").children("row")) {
        lastRow_ = std::max(lastRow_, r.attribute("r").as_int());
        for (pugi::xml_node c : r.children("c")) {
            XlsxCell cell;
            cell.type = attr(c, "t");
            // For a formula cell, `value` below is the result stored in the file, not one computed
            // here.
            cell.formula = text(c.child("f"));
            if (cell.type == u"s")
                cell.value = shared.value(c.child("v").text().as_int());
            else if (cell.type == u"inlineStr")
                cell.value = stringItem(c.child("is"));
            else
                cell.value = text(c.child("v"));
            // A cell without "s" gives 0 and so takes the first cell format. A position past the
            // end of either list leaves the fields it would fill at their defaults.
            const size_t s = c.attribute("s").as_uint();
            if (s < xfs.size()) {
                const int fmt = xfs[s].attribute("numFmtId").as_int();
                // The workbook's own definition of an id comes before the built-in one.
                cell.numberFormat = formats.count(fmt) ? formats[fmt] : builtInFormat(fmt);
                const size_t font = xfs[s].attribute("fontId").as_uint();
                if (font < fonts.size()) {
                    cell.bold = fonts[font].bold;
                    cell.fontName = fonts[font].name;
                    cell.fontSize = fonts[font].size;
                }
                cell.alignment = attr(xfs[s].child("alignment"), "horizontal");
            }
            cells_[attr(c, "r")] = cell;
        }
    }
}

// Null when the sheet has no such cell. The pointer leads into this object's map, so it must not
// outlive the object.
const XlsxCell* XlsxFile::cell(const QString& ref) const
{
    const auto it = cells_.find(ref);
    return it == cells_.end() ? nullptr : &it->second;
}

// An absent cell and an empty one both give an empty text; cell() tells them apart.
QString XlsxFile::value(const QString& ref) const
{
    const XlsxCell* c = cell(ref);
    return c ? c->value : QString();
}

// Keys are column letters: "B12" splits into "B" and 12 and appears for row 12 only. Cells with
// neither value nor formula, such as merely styled ones, are left out. The keys sort as text, so
// "AA" comes before "B".
std::map<QString, QString> XlsxFile::row(int row) const
{
    static const QRegularExpression split(QStringLiteral("^([A-Z]+)(\\d+)$"));
    std::map<QString, QString> out;
    for (const auto& [ref, c] : cells_) {
        const auto m = split.match(ref);
        if (m.hasMatch() && m.captured(2).toInt() == row && (!c.value.isEmpty() || !c.formula.isEmpty()))
            out[m.captured(1)] = c.value;
    }
    return out;
}

std::optional<double> XlsxFile::columnWidth(int column) const
{
    const auto it = widths_.find(column);
    if (it == widths_.end())
        return std::nullopt;
    return it->second;
}

// Gives one table per workbook, in the order of `workbooks`. On failure the result is empty and
// `error` is set; on success `error` is not touched.
std::vector<std::vector<QStringList>> ConvertWithLibreOffice(const QStringList& workbooks, const QString& work, QString* error)
{
    std::vector<std::vector<QStringList>> tables;
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        *error = QStringLiteral("soffice is not installed (libreoffice-calc-nogui)");
        return tables;
    }
    const QString out = work + QStringLiteral("/lo-out");
    QString printed;
    if (!ConvertWithOffice(workbooks, QStringLiteral("csv"), out, &printed)) {
        *error = QStringLiteral("LibreOffice failed: ") + printed;
        return tables;
    }
    for (const QString& w : workbooks) {
        // The conversion names each result after its workbook without the folder, so the workbooks
        // of one call need distinct base names.
        QFile csv(out + u'/' + QFileInfo(w).completeBaseName() + QStringLiteral(".csv"));
        if (!csv.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("LibreOffice made no CSV of ") + w + QStringLiteral(": ") + printed;
            // Tables already read are dropped too, so a caller never gets a shorter list whose
            // positions no longer cover the workbooks.
            tables.clear();
            return tables;
        }
        platform::CsvReader reader(csv.readAll());
        std::vector<QStringList> rows;
        QStringList row;
        while (reader.readRow(row))
            rows.push_back(row);
        // The loop above ends whenever no further row comes; only this check tells a parse error
        // from the end of the text.
        if (reader.hasError()) {
            *error = reader.errorString();
            tables.clear();
            return tables;
        }
        tables.push_back(std::move(rows));
    }
    return tables;
}

} // namespace testenv
