/*
 * Fills the merge fields of a .docx or .odt document with values looked up by name. A
 * MergeTemplate reads and checks the archive once and keeps the parsed parts that hold fields;
 * each merge then fills copies of those parts and puts them into a copy of the archive, so one
 * template serves many letters. An error found while reading is kept, and later merges return it.
 * A field whose name has no value is left as it stands. On top of merge, write puts the result
 * into a file and MergeDocument does the whole job for a single document.
 */
#include "platform/office/DocumentMerge.h"

#include "platform/office/XmlText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace office {

namespace {

using Values = QHash<QString, QString>;

// The field name of a MERGEFIELD instruction, or "" for any other field.
QString mergeFieldName(const QString& instruction)
{
    // MERGEFIELD "Last Name" \* MERGEFORMAT gives Last Name from the quoted group, MERGEFIELD City
    // gives City from the bare one, and PAGE gives nothing.
    static const QRegularExpression re(QStringLiteral("^\\s*MERGEFIELD\\s+(\"([^\"]*)\"|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

// The keys must already be in lower case, which merge sees to. nullptr means an unknown name; a
// known name with an empty value gives a pointer to an empty text, and its field is then replaced
// by nothing visible.
const QString* lookup(const Values& values, const QString& name)
{
    const auto it = values.constFind(name.toLower());
    return it == values.cend() ? nullptr : &*it;
}

// A run holding the value, formatted as `like` (a run of the field) is; its
// lines separated by line breaks.
pugi::xml_node insertValueRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node like, const QString& value)
{
    pugi::xml_node run = parent.insert_child_before("w:r", before);
    // The properties go in before any text, because Word expects w:rPr as the first child of a
    // run. `like` must still be in the document, so callers insert first and remove the field
    // afterwards.
    if (like) {
        if (pugi::xml_node props = like.child("w:rPr"))
            run.append_copy(props);
    }
    const QStringList lines = XmlTextLines(value);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            run.append_child("w:br");
        pugi::xml_node t = run.append_child("w:t");
        // Without this Word drops blanks at the start and end of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(lines[i].toUtf8().constData());
    }
    return run;
}

// Gathers runs in document order, going down through paragraphs, tables and the like but not into
// a run itself. The order matters: the field marks are matched by their sequence.
void collectRuns(pugi::xml_node node, std::vector<pugi::xml_node>& runs)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (qstrcmp(child.name(), "w:r") == 0)
            runs.push_back(child);
        else
            collectRuns(child, runs);
    }
}

int mergeWordPart(pugi::xml_document& doc, const Values& values)
{
    int merged = 0;
    // simple fields
    std::vector<pugi::xml_node> simple;
    for (const pugi::xpath_node& x : doc.select_nodes("//w:fldSimple"))
        simple.push_back(x.node());
    // Simple fields are replaced before the runs are collected. The other way round, the list
    // would hold runs that lie inside these fields and are gone once the field is removed.
    for (pugi::xml_node field : simple) {
        const QString name = mergeFieldName(QString::fromUtf8(field.attribute("w:instr").value()));
        const QString* value = name.isEmpty() ? nullptr : lookup(values, name);
        if (!value)
            continue;
        // May be an empty handle when the field shows no run; the value then goes in without
        // formatting of its own.
        pugi::xml_node like = field.child("w:r");
        insertValueRun(field.parent(), field, like, *value);
        field.parent().remove_child(field);
        ++merged;
    }
    // complex fields: begin, instruction runs, separate, result runs, end
    std::vector<pugi::xml_node> runs;
    collectRuns(doc.document_element(), runs);
    // A field whose begin mark was seen and whose end was not: its runs from the begin mark on,
    // the instruction gathered so far, and the first run of its shown result.
    struct Open {
        std::vector<pugi::xml_node> runs;
        QString instruction;
        bool inResult = false;
        pugi::xml_node resultRun;
    };
    // A stack, because fields nest, as a MERGEFIELD inside an IF does. Fields still open at the
    // end of the part are left untouched.
    std::vector<Open> stack;
    for (pugi::xml_node run : runs) {
        // Done before the run's kind is looked at, so that the separate and end marks are among
        // the runs removed with the field.
        if (!stack.empty())
            stack.back().runs.push_back(run);
        const pugi::xml_node fc = run.child("w:fldChar");
        const char* kind = fc ? fc.attribute("w:fldCharType").value() : "";
        if (qstrcmp(kind, "begin") == 0) {
            stack.push_back(Open{{run}, QString(), false, pugi::xml_node()});
            continue;
        }
        // Ordinary text outside any field.
        if (stack.empty())
            continue;
        Open& top = stack.back();
        if (qstrcmp(kind, "separate") == 0) {
            top.inResult = true;
            continue;
        }
        if (qstrcmp(kind, "end") == 0) {
            Open done = std::move(stack.back());
            stack.pop_back();
            // The outer field already holds the inner runs up to this point, since the inner begin
            // mark was added to it. The search keeps a run from being listed twice, because
            // removing it twice would touch a freed node.
            if (!stack.empty()) {
                // a nested field belongs to its outer one, which keeps it
                for (const auto& r : done.runs)
                    if (std::find(stack.back().runs.begin(), stack.back().runs.end(), r) == stack.back().runs.end())
                        stack.back().runs.push_back(r);
                continue;
            }
            const QString name = mergeFieldName(done.instruction);
            const QString* value = name.isEmpty() ? nullptr : lookup(values, name);
            if (!value)
                continue;
            // The new run goes in where the begin mark stands, then the old ones go. For City the
            // runs begin, instruction, separate, result and end become one run with the value.
            pugi::xml_node first = done.runs.front();
            insertValueRun(first.parent(), first, done.resultRun ? done.resultRun : first, *value);
            // Each run is removed through its own parent, since a field can stretch over several
            // paragraphs or wrappers.
            for (pugi::xml_node r : done.runs)
                r.parent().remove_child(r);
            ++merged;
            continue;
        }
        // Word may split an instruction over several runs, such as " MERGE" and "FIELD City", so
        // the pieces are joined and read at the end mark.
        if (!top.inResult) {
            for (pugi::xml_node it : run.children("w:instrText"))
                top.instruction += QString::fromUtf8(it.text().get());
        } else if (!top.resultRun && run.child("w:t")) {
            // The first result run with text sets the look of the value; without one the begin
            // mark's run does.
            top.resultRun = run;
        }
    }
    return merged;
}

int mergeOdfPart(pugi::xml_document& doc, const Values& values)
{
    int merged = 0;
    std::vector<pugi::xml_node> fields;
    for (const pugi::xpath_node& x : doc.select_nodes("//text:database-display"))
        fields.push_back(x.node());
    for (pugi::xml_node field : fields) {
        const QString* value = lookup(values, QString::fromUtf8(field.attribute("text:column-name").value()));
        if (!value)
            continue;
        // The pieces are put before the field one after another, which keeps their order, and the
        // field is removed last because it marks the spot. Standing in the same parent, the text
        // takes on the surrounding style.
        pugi::xml_node parent = field.parent();
        const QStringList lines = XmlTextLines(*value);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                parent.insert_child_before("text:line-break", field);
            // An empty line adds no text, just the break before the next one, so blank lines in a
            // value survive.
            if (!lines[i].isEmpty())
                parent.insert_child_before(pugi::node_pcdata, field).set_value(lines[i].toUtf8().constData());
        }
        parent.remove_child(field);
        ++merged;
    }
    return merged;
}

// Whether a part holds a field the merge may fill.
bool holdsFields(pugi::xml_node node, bool word)
{
    // Stops at the first hit. For Word any complex field counts, even a page number, so a part may
    // be kept in which merge then fills nothing.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char* name = child.name();
        if (word ? (qstrcmp(name, "w:fldSimple") == 0 || qstrcmp(name, "w:fldChar") == 0)
                 : qstrcmp(name, "text:database-display") == 0)
            return true;
        if (holdsFields(child, word))
            return true;
    }
    return false;
}

// pugixml hands over the text in several pieces, hence the append.
struct XmlWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

bool isMergedPart(const QString& name, bool word)
{
    // Takes in word/document.xml and word/header2.xml, but not word/footnotes.xml. For
    // OpenDocument, styles.xml is included because it holds the headers and footers.
    static const QRegularExpression re(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    return word ? re.match(name).hasMatch() : (name == QLatin1String("content.xml") || name == QLatin1String("styles.xml"));
}

QString megabytes(zip_uint64_t bytes)
{
    return QLocale::c().toString(double(bytes) / (1024.0 * 1024.0), 'f', 0) + QStringLiteral(" MB");
}

// An archive in memory: read in place, or, to be changed, read from a copy
// that libzip owns (it frees the bytes it replaces when it writes).
zip_t* openArchive(const QByteArray& bytes, bool change, zip_source_t** source)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = nullptr;
    if (change) {
        // At least one byte is asked for, because malloc(0) may return null and would look like a
        // lack of memory. It has to be malloc, since libzip releases the copy with free.
        void* copy = std::malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        if (copy) {
            std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
            src = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, &error);
            if (!src)
                std::free(copy);
        }
    } else {
        // Nothing is copied here, so the bytes must outlive the archive.
        src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    }
    // An opened archive takes over the source; when opening fails the source is still ours and is
    // freed below.
    zip_t* za = src ? zip_open_from_source(src, change ? 0 : ZIP_RDONLY, &error) : nullptr;
    if (!za && src)
        zip_source_free(src);
    zip_error_fini(&error);
    // The pointer handed out belongs to the archive. A caller who needs it after zip_close must
    // take a reference of its own.
    if (source)
        *source = za ? src : nullptr;
    return za;
}

} // namespace

struct MergeTemplate::Data {
    QByteArray archive;
    bool word = false;
    QString error;
    // the parts that hold fields, parsed
    struct Part {
        // The position in the archive. It stays right in merge because the same bytes are opened
        // again there.
        zip_uint64_t index = 0;
        pugi::xml_document doc;
    };
    std::vector<std::unique_ptr<Part>> parts;

    void read();
};

void MergeTemplate::Data::read()
{
    zip_t* za = openArchive(archive, false, nullptr);
    if (!za) {
        error = QStringLiteral("The template is not a readable document (damaged or not a zip archive).");
        return;
    }
    // the body of the document: without it the archive is no document
    const char* main = word ? "word/document.xml" : "content.xml";
    // An error set here also keeps the loop below from starting. Failures in the loop leave by
    // break, not return, so that the archive is closed in every case.
    if (zip_name_locate(za, main, 0) < 0)
        error = QStringLiteral("The template is not a readable document: it has no ") + QLatin1String(main) + u'.';
    zip_uint64_t unpacked = 0;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count && error.isEmpty(); ++i) {
        const char* rawName = zip_get_name(za, zip_uint64_t(i), 0);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!isMergedPart(name, word))
            continue;
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without a known size is refused, because the limit below depends on it.
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            error = QStringLiteral("The template's ") + name + QStringLiteral(" cannot be read.");
            break;
        }
        // the size is checked before anything is unpacked, and no more than
        // it is ever read
        unpacked += st.size;
        // The limit holds for the sum of the parts. The single size is tested as well, since an
        // enormous claimed size could wrap the sum round to a small number.
        if (st.size > zip_uint64_t(kTemplateTextLimit) || unpacked > zip_uint64_t(kTemplateTextLimit)) {
            error = QStringLiteral("The template's ") + name + QStringLiteral(" unpacks to ") + megabytes(st.size)
                    + QStringLiteral(". A template's text may take at most ") + megabytes(zip_uint64_t(kTemplateTextLimit))
                    + QStringLiteral(" (a letter's takes far less), so this template is not used; it may be damaged.");
            break;
        }
        // read as it comes, so that a size the archive only claims takes no memory
        QByteArray data;
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        bool read = f != nullptr;
        char chunk[64 * 1024];
        while (read) {
            const zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
            // Reading ends well in one case: the data is finished and is exactly as long as the
            // archive said. A read error (n below 0), a longer part or a shorter one all leave
            // read false.
            if (n <= 0 || data.size() + n > qsizetype(st.size)) {
                read = n == 0 && data.size() == qsizetype(st.size);
                break;
            }
            data.append(chunk, qsizetype(n));
        }
        if (f)
            zip_fclose(f);
        if (!read) {
            error = QStringLiteral("The template's ") + name + QStringLiteral(" cannot be read (the archive is damaged).");
            break;
        }
        auto part = std::make_unique<Part>();
        part->index = zip_uint64_t(i);
        // pugixml keeps its own copy of the text, so data may go. The flags keep what is lost by
        // default: blanks standing alone between elements, the XML declaration and the document
        // type.
        const auto parsed =
            part->doc.load_buffer(data.constData(), size_t(data.size()),
                                  pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_doctype);
        if (!parsed) {
            error = QStringLiteral("The template's ") + name + QStringLiteral(" cannot be read: ")
                    + QString::fromUtf8(parsed.description());
            break;
        }
        if (holdsFields(part->doc, word))
            parts.push_back(std::move(part));
    }
    zip_discard(za);
    // A template with an error keeps no parts, not even those read before it.
    if (!error.isEmpty())
        parts.clear();
}

// The suffix alone decides how the archive is read. Failures don't throw; the caller has to ask
// ok().
MergeTemplate::MergeTemplate(const QString& templatePath) : d_(std::make_unique<Data>())
{
    const QString suffix = QFileInfo(templatePath).suffix().toLower();
    d_->word = suffix == QLatin1String("docx");
    if (!d_->word && suffix != QLatin1String("odt")) {
        d_->error = QStringLiteral("The template is neither a .docx nor an .odt document.");
        return;
    }
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly)) {
        d_->error = QStringLiteral("The template could not be read: ") + file.errorString();
        return;
    }
    d_->archive = file.readAll();
    // readAll returns what it got even when reading broke off, so the error has to be asked for
    // separately.
    if (file.error() != QFileDevice::NoError) {
        d_->error = QStringLiteral("The template could not be read: ") + file.errorString();
        return;
    }
    d_->read();
}

MergeTemplate::MergeTemplate(QByteArray archive, bool word) : d_(std::make_unique<Data>())
{
    d_->archive = std::move(archive);
    d_->word = word;
    d_->read();
}

// Stands here because the pointer to Data can be destroyed only where Data is complete.
MergeTemplate::~MergeTemplate() = default;

bool MergeTemplate::ok() const { return d_->error.isEmpty(); }

const QString& MergeTemplate::error() const { return d_->error; }

// Works on copies and leaves the template unchanged, so it can be called again with other values.
// No field filled is still a success, with merged at 0.
MergeOutcome MergeTemplate::merge(const QHash<QString, QString>& values, QByteArray& document) const
{
    MergeOutcome outcome;
    document.clear();
    if (!ok()) {
        outcome.error = d_->error;
        return outcome;
    }
    // Names are matched without regard to case. When two keys differ in case alone one of them
    // wins, and the order of a QHash doesn't say which.
    Values folded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        folded.insert(it.key().toLower(), it.value());

    // the template's archive with the merged parts put in: the other parts
    // are copied as they are stored
    zip_source_t* source = nullptr;
    zip_t* za = openArchive(d_->archive, true, &source);
    if (!za) {
        outcome.error = QStringLiteral("The template is not a readable document (damaged or not a zip archive).");
        return outcome;
    }
    std::vector<QByteArray> keep; // the new parts live until the archive is written
    keep.reserve(d_->parts.size());
    for (const auto& part : d_->parts) {
        pugi::xml_document doc;
        // A deep copy: filling the kept part itself would leave the next merge without fields.
        doc.reset(part->doc);
        const int n = d_->word ? mergeWordPart(doc, folded) : mergeOdfPart(doc, folded);
        // An untouched part isn't written anew and keeps its stored bytes.
        if (n == 0)
            continue;
        outcome.merged += n;
        XmlWriter w;
        // no control character of the template's own text reaches the result
        doc.save(w, "", pugi::format_raw | pugi::format_skip_control_chars, pugi::encoding_utf8);
        keep.push_back(std::move(w.out));
        // The last argument tells libzip not to free the bytes. It reads them at zip_close, so
        // keep has to live past that call.
        zip_source_t* src = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        // Replacing by index keeps the part's name and place. On success the archive owns src, on
        // failure it is freed here. The message is fetched before zip_discard, because it belongs
        // to za.
        if (!src || zip_file_replace(za, part->index, src, ZIP_FL_ENC_UTF_8) != 0) {
            if (src)
                zip_source_free(src);
            outcome.error = QStringLiteral("The merged document could not be made: ") + QString::fromUtf8(zip_strerror(za));
            zip_discard(za);
            outcome.merged = 0;
            return outcome;
        }
    }
    // zip_close gives up the archive's hold on the source; this extra reference keeps it alive and
    // is returned by zip_source_free on both ways out.
    zip_source_keep(source); // the written archive is read from it
    if (zip_close(za) != 0) {
        // a part copied as stored could not be read
        outcome.error = QStringLiteral("The merged document could not be made; the template may be damaged (")
                        + QString::fromUtf8(zip_strerror(za)) + QStringLiteral(").");
        // A failed zip_close leaves the archive open, so it must still be discarded.
        zip_discard(za);
        zip_source_free(source);
        outcome.merged = 0;
        return outcome;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    bool read = zip_source_open(source) == 0;
    if (read) {
        read = zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        if (read) {
            document.resize(qsizetype(st.size));
            // Fewer bytes than announced count as a failure, and the document is then emptied so
            // that no caller sees half of one.
            read = zip_source_read(source, document.data(), st.size) == zip_int64_t(st.size);
        }
        zip_source_close(source);
    }
    zip_source_free(source);
    if (!read) {
        document.clear();
        outcome.error = QStringLiteral("The merged document could not be made.");
        outcome.merged = 0;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

MergeOutcome MergeTemplate::write(const QString& outputPath, const QHash<QString, QString>& values) const
{
    QByteArray bytes;
    // The merge is finished in memory before the file is opened, so a failed merge leaves an
    // existing file at outputPath as it was.
    MergeOutcome outcome = merge(values, bytes);
    if (!outcome.ok)
        return outcome;
    // written once, owner-only from its creation; no sync to the disk
    QFile file(outputPath);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The permissions given to open apply to a newly created file; setPermissions covers one that
    // already existed, before any text is written. The chain stops at the first step that fails.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate, owner) && file.setPermissions(owner)
                   && file.write(bytes) == bytes.size() && file.flush();
    // Taken before close, which may change the message.
    QString why = file.errorString();
    file.close();
    // Closing can itself fail, so a write that looked complete is checked once more.
    if (written && file.error() != QFileDevice::NoError) {
        written = false;
        why = file.errorString();
    }
    if (!written) {
        // No partial document is left behind; a file that was there before goes too.
        QFile::remove(outputPath);
        outcome.ok = false;
        outcome.merged = 0;
        outcome.error = QStringLiteral("The merged document could not be written to ") + outputPath + QStringLiteral(": ") + why;
    }
    return outcome;
}

// Reads the template anew at each call; for many letters, one MergeTemplate with repeated write
// calls saves that work.
MergeOutcome MergeDocument(const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values)
{
    const MergeTemplate templ(templatePath);
    if (!templ.ok())
        return MergeOutcome{false, 0, templ.error()};
    return templ.write(outputPath, values);
}

// Looks at the name and not the contents. The two suffixes must match those the MergeTemplate
// constructor accepts.
bool IsMergeTemplate(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("docx") || suffix == QLatin1String("odt");
}

} // namespace office
