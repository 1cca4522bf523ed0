#include "platform/office/Workbook.h"

#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryFile>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <map>
#include <memory>
#include <string>

namespace office {

namespace {

constexpr char kSheetEntry[] = "xl/worksheets/sheet1.xml";

[[noreturn]] void fail(const QString& path, const QString& why)
{
    throw OfficeError(QStringLiteral("The workbook ") + QDir::toNativeSeparators(path) + QStringLiteral(" could not be written: ")
                      + why);
}

QByteArray utf8(const QString& s) { return s.toUtf8(); }

lxw_format* formatOf(lxw_workbook* wb, const CellStyle& style, std::map<CellStyle, lxw_format*>& made)
{
    if (style == CellStyle())
        return nullptr;
    const auto it = made.find(style);
    if (it != made.end())
        return it->second;
    lxw_format* f = workbook_add_format(wb);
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
    made.emplace(style, f);
    return f;
}

// libxlsxwriter gives a formula's result as a number or a text: an error
// value is marked as one afterwards (t="e"), so that the cell holds the
// error and not a text that looks like it.
void markErrorResults(const QString& path, const QSet<QString>& cells)
{
    int code = 0;
    const QByteArray file = QFile::encodeName(path);
    zip_t* za = zip_open(file.constData(), 0, &code);
    if (!za)
        fail(path, QStringLiteral("it cannot be read back (libzip error %1).").arg(code));
    auto discard = [za] { zip_discard(za); };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za, kSheetEntry, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        discard();
        fail(path, QStringLiteral("its sheet is missing."));
    }
    std::string xml(st.size, '\0');
    zip_file_t* zf = zip_fopen_index(za, st.index, 0);
    const bool read = zf && zip_fread(zf, xml.data(), st.size) == zip_int64_t(st.size);
    if (zf)
        zip_fclose(zf);
    pugi::xml_document doc;
    if (!read || !doc.load_buffer(xml.data(), xml.size())) {
        discard();
        fail(path, QStringLiteral("its sheet cannot be read back."));
    }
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
        if (source)
            zip_source_free(source);
        discard();
        fail(path, QStringLiteral("its sheet cannot be replaced."));
    }
    if (zip_close(za) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(za));
        discard();
        fail(path, why);
    }
}

} // namespace

void Workbook::SaveAs(const QString& path) const
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb)
        fail(path, QStringLiteral("out of memory."));
    auto giveUp = [&](const QString& why) {
        workbook_close(wb);
        fail(path, why);
    };
    lxw_worksheet* ws = workbook_add_worksheet(wb, utf8(sheet_.name()).constData());
    if (!ws)
        giveUp(QStringLiteral("the sheet name ") + sheet_.name() + QStringLiteral(" is not allowed."));
    std::map<CellStyle, lxw_format*> formats;
    QSet<QString> errors;
    for (const auto& [at, cell] : sheet_.cells()) {
        const lxw_row_t r = lxw_row_t(at.first - 1);
        const lxw_col_t c = lxw_col_t(at.second - 1);
        lxw_format* f = formatOf(wb, cell.style, formats);
        lxw_error e = LXW_NO_ERROR;
        switch (cell.kind) {
        case Cell::Kind::Empty:
            if (f)
                e = worksheet_write_blank(ws, r, c, f);
            break;
        case Cell::Kind::Text:
            e = worksheet_write_string(ws, r, c, utf8(cell.text).constData(), f);
            break;
        case Cell::Kind::Number:
            e = worksheet_write_number(ws, r, c, cell.number, f);
            break;
        case Cell::Kind::DateTime: {
            const QDate d = cell.when.date();
            const QTime t = cell.when.time();
            lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            e = worksheet_write_datetime(ws, r, c, &dt, f);
            break;
        }
        case Cell::Kind::Formula:
            if (cell.result.isError()) {
                e = worksheet_write_formula_str(ws, r, c, utf8(cell.text).constData(), f, utf8(cell.result.error).constData());
                errors.insert(ColumnName(at.second) + QString::number(at.first));
            } else {
                e = worksheet_write_formula_num(ws, r, c, utf8(cell.text).constData(), f, cell.result.number);
            }
            break;
        }
        if (e != LXW_NO_ERROR)
            giveUp(QStringLiteral("cell ") + ColumnName(at.second) + QString::number(at.first) + QStringLiteral(": ")
                   + QString::fromUtf8(lxw_strerror(e)));
    }
    for (int column = 1; column <= sheet_.lastColumn(); ++column)
        if (const auto width = sheet_.columnWidth(column))
            worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), *width, nullptr);
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
        fail(path, QString::fromUtf8(lxw_strerror(e)));
    if (!errors.isEmpty())
        markErrorResults(path, errors);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString WorkbookFolder() { return platform::userDataFolder() + QStringLiteral("/Workbooks"); }

QString NewWorkbookPath(const QString& stem)
{
    const QString folder = WorkbookFolder();
    if (!QDir().mkpath(folder))
        throw OfficeError(QStringLiteral("The folder ") + QDir::toNativeSeparators(folder)
                          + QStringLiteral(" for workbooks cannot be made."));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryFile reserved(folder + u'/' + stem + QStringLiteral("-XXXXXX.xlsx"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw OfficeError(QStringLiteral("No workbook can be made in ") + QDir::toNativeSeparators(folder) + QStringLiteral(": ")
                          + reserved.errorString());
    return reserved.fileName();
}

} // namespace office
