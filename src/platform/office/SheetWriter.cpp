/*
 * Streams one worksheet into an .xlsx file through libxlsxwriter, without keeping the cells in
 * memory. The setters fill a reused cell and pass it to write(), which finds the format, hands the
 * value to the library and, for fitted columns, records the widest text. Rows have to be written
 * from top to bottom, and fitColumns() has to precede the cells it concerns. close() sets the
 * widths, finishes the file and then marks formula errors in it. A non-null workbook_ means the
 * file is unfinished, and the destructor then discards it.
 */
#include "platform/office/SheetWriter.h"

#include "platform/office/Workbook.h"
#include "platform/office/XmlText.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <string>

namespace office {

namespace {

constexpr char kSheetEntry[] = "xl/worksheets/sheet1.xml";

[[noreturn]] void failFile(const QString& path, const QString& why)
{
    throw OfficeError(QStringLiteral("The workbook ") + QDir::toNativeSeparators(path) + QStringLiteral(" could not be written: ")
                      + why);
}

// The bytes are a temporary: a constData() pointer taken from them is valid only within the same
// full expression.
QByteArray utf8(const QString& s) { return s.toUtf8(); }

// libxlsxwriter gives a formula's result as a number or a text: an error
// value is marked as one afterwards (t="e"), so that the cell holds the
// error and not a text that looks like it.
void markErrorResults(const QString& path, const QSet<QString>& cells)
{
    int code = 0;
    const QByteArray file = QFile::encodeName(path);
    zip_t* za = zip_open(file.constData(), 0, &code);
    if (!za)
        failFile(path, QStringLiteral("it cannot be read back (libzip error %1).").arg(code));
    // failFile() throws, so each failure path has to discard the archive first or it would stay
    // open.
    auto discard = [za] { zip_discard(za); };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za, kSheetEntry, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        discard();
        failFile(path, QStringLiteral("its sheet is missing."));
    }
    std::string xml(st.size, '\0');
    zip_file_t* zf = zip_fopen_index(za, st.index, 0);
    // A short read counts as a failure, so that a truncated sheet is never parsed and written
    // back.
    const bool read = zf && zip_fread(zf, xml.data(), st.size) == zip_int64_t(st.size);
    if (zf)
        zip_fclose(zf);
    pugi::xml_document doc;
    if (!read || !doc.load_buffer(xml.data(), xml.size())) {
        discard();
        failFile(path, QStringLiteral("its sheet cannot be read back."));
    }
    // A cell is matched by its "r" attribute, a name such as "B12", which is why write() collects
    // names made by cellName().
    for (pugi::xml_node row : doc.child("worksheet").child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c"))
            if (cells.contains(QString::fromUtf8(c.attribute("r").value())))
                c.attribute("t").set_value("e");
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    doc.save(writer, "", pugi::format_raw);
    // the buffer stays ours until the archive is closed
    zip_source_t* source = zip_source_buffer(za, writer.out.data(), writer.out.size(), 0);
    if (!source || zip_file_replace(za, st.index, source, ZIP_FL_ENC_UTF_8) != 0) {
        // libzip takes over the source only when the replacement succeeds; after a failure it is
        // still ours to free.
        if (source)
            zip_source_free(source);
        discard();
        failFile(path, QStringLiteral("its sheet cannot be replaced."));
    }
    if (zip_close(za) != 0) {
        // The message belongs to the archive, so it is copied before discard() frees it.
        const QString why = QString::fromUtf8(zip_strerror(za));
        discard();
        failFile(path, why);
    }
}

QString cellName(int row, int column) { return ColumnName(column) + QString::number(row); }

} // namespace

SheetWriter::SheetWriter(const QString& path, const QString& sheetName) : path_(path)
{
    lxw_workbook_options options{};
    // In this mode the library holds only the current row and flushes it when a later one begins,
    // so an earlier row cannot be written again.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    workbook_ = workbook_new_opt(file.constData(), &options);
    if (!workbook_)
        failFile(path, QStringLiteral("out of memory."));
    sheet_ = workbook_add_worksheet(workbook_, utf8(sheetName).constData());
    // fail() and not failFile(): the destructor does not run when a constructor throws, so the
    // workbook has to be freed here.
    if (!sheet_)
        fail(QStringLiteral("the sheet name ") + sheetName + QStringLiteral(" is not allowed."));
}

SheetWriter::~SheetWriter()
{
    if (workbook_) {
        lxw_workbook_free(workbook_);
        QFile::remove(path_);
    }
}

void SheetWriter::fail(const QString& why)
{
    if (workbook_) {
        lxw_workbook_free(workbook_);
        // Cleared so that the destructor does not free the workbook a second time.
        workbook_ = nullptr;
    }
    failFile(path_, why);
}

lxw_format* SheetWriter::formatOf(const CellStyle& style)
{
    if (style == CellStyle())
        return nullptr;
    // One format is made per distinct style and reused for all cells that have it. The workbook
    // owns the formats, so the pointers are good only until it is closed or freed.
    const auto it = formats_.find(style);
    if (it != formats_.end())
        return it->second;
    lxw_format* f = workbook_add_format(workbook_);
    if (style.bold)
        format_set_bold(f);
    if (!style.fontName.isEmpty())
        format_set_font_name(f, utf8(style.fontName).constData());
    if (style.fontSize > 0)
        format_set_font_size(f, style.fontSize);
    if (!style.numberFormat.isEmpty())
        format_set_num_format(f, utf8(style.numberFormat).constData());
    switch (style.alignment) {
    case HorizontalAlignment::General:
        break;
    case HorizontalAlignment::Left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case HorizontalAlignment::Center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case HorizontalAlignment::Right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    }
    formats_.emplace(style, f);
    return f;
}

void SheetWriter::fitColumns(int first, int last)
{
    // Both ends are inclusive and count from 1. Cells written earlier are not measured, since
    // write() keeps none of them.
    fitFirst_ = first;
    fitLast_ = last;
}

void SheetWriter::fit(int column, const QString& shown, const CellStyle& style)
{
    double& widest = widest_[column];
    widest = std::max(widest, measure_.pixels(shown, style));
}

QString SheetWriter::shownDateTime(const QDateTime& when, const QString& format)
{
    // A run of dates in one format converts the pattern once, not once per cell.
    if (format != dateFormat_) {
        dateFormat_ = format;
        datePattern_ = DateTimePattern(format);
    }
    return locale_.toString(when, datePattern_);
}

void SheetWriter::write(int row, int column, const Cell& cell)
{
    // Callers count rows and columns from 1, the library from 0.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    lxw_format* f = formatOf(cell.style);
    const bool fitted = column >= fitFirst_ && column <= fitLast_;
    lxw_error e = LXW_NO_ERROR;
    switch (cell.kind) {
    case Cell::Kind::Empty:
        // An empty cell matters only for its format; without one nothing is written.
        if (f)
            e = worksheet_write_blank(sheet_, r, c, f);
        break;
    case Cell::Kind::Text:
        e = worksheet_write_string(sheet_, r, c, utf8(cell.text).constData(), f);
        if (fitted)
            fit(column, cell.text, cell.style);
        break;
    case Cell::Kind::Number:
        e = worksheet_write_number(sheet_, r, c, cell.number, f);
        if (fitted)
            fit(column, FormatNumber(cell.number, cell.style.numberFormat), cell.style);
        break;
    case Cell::Kind::DateTime: {
        const QDate d = cell.when.date();
        const QTime t = cell.when.time();
        // The library takes seconds with a fraction: 7 s and 250 ms become 7.25.
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        e = worksheet_write_datetime(sheet_, r, c, &dt, f);
        if (fitted)
            fit(column, shownDateTime(cell.when, cell.style.numberFormat), cell.style);
        break;
    }
    case Cell::Kind::Formula:
        if (cell.result.isError()) {
            e = worksheet_write_formula_str(sheet_, r, c, utf8(cell.text).constData(), f, utf8(cell.result.error).constData());
            // The library stores the error as a text result, so the cell is noted here for
            // markErrorResults().
            errors_.insert(cellName(row, column));
        } else {
            e = worksheet_write_formula_num(sheet_, r, c, utf8(cell.text).constData(), f, cell.result.number);
        }
        if (fitted)
            fit(column, cell.result.isError() ? cell.result.error : FormatNumber(cell.result.number, cell.style.numberFormat),
                cell.style);
        break;
    }
    // After a failure the workbook is gone, and no further cell can be written.
    if (e != LXW_NO_ERROR)
        fail(QStringLiteral("cell ") + cellName(row, column) + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(e)));
}

void SheetWriter::setText(int row, int column, const QString& text)
{
    // Only the content changes here; the reused cell keeps its style from one call to the next.
    text_.kind = Cell::Kind::Text;
    text_.text = XmlSafeText(text); // as Sheet::setText: no control character but TAB, LF and CR
    write(row, column, text_);
}

void SheetWriter::setNumber(int row, int column, double number)
{
    number_.kind = Cell::Kind::Number;
    number_.number = number;
    write(row, column, number_);
}

void SheetWriter::setDateTime(int row, int column, const QDateTime& when, const QString& format)
{
    // The locale's format is worked out once, at the first date that needs it.
    if (format.isEmpty() && defaultDateFormat_.isEmpty())
        defaultDateFormat_ = DateTimeFormat();
    date_.kind = Cell::Kind::DateTime;
    date_.when = when;
    date_.style.numberFormat = format.isEmpty() ? defaultDateFormat_ : format;
    write(row, column, date_);
}

void SheetWriter::setColumnWidth(int column, double characters) { widths_[column] = characters; }

void SheetWriter::close()
{
    // A fitted width replaces one given by setColumnWidth() for the same column, unless its widest
    // text measured zero.
    for (const auto& [column, pixels] : widest_)
        if (pixels > 0)
            widths_[column] = FittedColumnWidth(pixels);
    for (const auto& [column, characters] : widths_)
        worksheet_set_column(sheet_, lxw_col_t(column - 1), lxw_col_t(column - 1), characters, nullptr);
    lxw_workbook* wb = workbook_;
    // workbook_close() frees the workbook even when it fails, so the member is cleared first and
    // the error goes through failFile().
    workbook_ = nullptr;
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
        failFile(path_, QString::fromUtf8(lxw_strerror(e)));
    // This needs the finished file, and the second pass over it is spared when no formula had an
    // error.
    if (!errors_.isEmpty())
        markErrorResults(path_, errors_);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace office
