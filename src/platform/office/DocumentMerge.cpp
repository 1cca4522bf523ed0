#include "platform/office/DocumentMerge.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <sstream>
#include <vector>

namespace office {

namespace {

using Values = QHash<QString, QString>;

// The field name of a MERGEFIELD instruction, or "" for any other field.
QString mergeFieldName(const QString& instruction)
{
    static const QRegularExpression re(QStringLiteral("^\\s*MERGEFIELD\\s+(\"([^\"]*)\"|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
}

const QString* lookup(const Values& values, const QString& name)
{
    const auto it = values.constFind(name.toLower());
    return it == values.cend() ? nullptr : &*it;
}

// A run holding the value, formatted as `like` (a run of the field) is.
pugi::xml_node insertValueRun(pugi::xml_node parent, pugi::xml_node before, pugi::xml_node like, const QString& value)
{
    pugi::xml_node run = parent.insert_child_before("w:r", before);
    if (like) {
        if (pugi::xml_node props = like.child("w:rPr"))
            run.append_copy(props);
    }
    pugi::xml_node t = run.append_child("w:t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(value.toUtf8().constData());
    return run;
}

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
    for (pugi::xml_node field : simple) {
        const QString name = mergeFieldName(QString::fromUtf8(field.attribute("w:instr").value()));
        const QString* value = name.isEmpty() ? nullptr : lookup(values, name);
        if (!value)
            continue;
        pugi::xml_node like = field.child("w:r");
        insertValueRun(field.parent(), field, like, *value);
        field.parent().remove_child(field);
        ++merged;
    }
    // complex fields: begin, instruction runs, separate, result runs, end
    std::vector<pugi::xml_node> runs;
    collectRuns(doc.document_element(), runs);
    struct Open {
        std::vector<pugi::xml_node> runs;
        QString instruction;
        bool inResult = false;
        pugi::xml_node resultRun;
    };
    std::vector<Open> stack;
    for (pugi::xml_node run : runs) {
        if (!stack.empty())
            stack.back().runs.push_back(run);
        const pugi::xml_node fc = run.child("w:fldChar");
        const char* kind = fc ? fc.attribute("w:fldCharType").value() : "";
        if (qstrcmp(kind, "begin") == 0) {
            stack.push_back(Open{{run}, QString(), false, pugi::xml_node()});
            continue;
        }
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
            pugi::xml_node first = done.runs.front();
            insertValueRun(first.parent(), first, done.resultRun ? done.resultRun : first, *value);
            for (pugi::xml_node r : done.runs)
                r.parent().remove_child(r);
            ++merged;
            continue;
        }
        if (!top.inResult) {
            for (pugi::xml_node it : run.children("w:instrText"))
                top.instruction += QString::fromUtf8(it.text().get());
        } else if (!top.resultRun && run.child("w:t")) {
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
        pugi::xml_node parent = field.parent();
        pugi::xml_node text = parent.insert_child_before(pugi::node_pcdata, field);
        text.set_value(value->toUtf8().constData());
        parent.remove_child(field);
        ++merged;
    }
    return merged;
}

struct XmlWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), qsizetype(size)); }
};

bool isWordPart(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^word/(document|header\\d*|footer\\d*)\\.xml$"));
    return re.match(name).hasMatch();
}

} // namespace

bool IsMergeTemplate(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("docx") || suffix == QLatin1String("odt");
}

MergeOutcome MergeDocument(const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values)
{
    MergeOutcome outcome;
    const QString suffix = QFileInfo(templatePath).suffix().toLower();
    const bool word = suffix == QLatin1String("docx");
    if (!word && suffix != QLatin1String("odt")) {
        outcome.error = QStringLiteral("The template is neither a .docx nor an .odt document.");
        return outcome;
    }
    Values folded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        folded.insert(it.key().toLower(), it.value());

    // the result starts as a copy; the template is only read
    QFile::remove(outputPath);
    if (!QFile::copy(templatePath, outputPath)) {
        outcome.error = QStringLiteral("The template could not be copied to ") + outputPath + u'.';
        return outcome;
    }
    QFile::setPermissions(outputPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int zerr = 0;
    zip_t* zip = zip_open(QFile::encodeName(outputPath).constData(), 0, &zerr);
    if (!zip) {
        QFile::remove(outputPath);
        outcome.error = QStringLiteral("The template is not a readable document (damaged or not a zip archive).");
        return outcome;
    }
    std::vector<QByteArray> keep; // buffers live until the archive is written
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    bool failed = false;
    for (zip_int64_t i = 0; i < count && !failed; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
        const bool part = word ? isWordPart(name) : (name == QLatin1String("content.xml") || name == QLatin1String("styles.xml"));
        if (!part)
            continue;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0) {
            failed = true;
            break;
        }
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!f || zip_fread(f, data.data(), st.size) != zip_int64_t(st.size)) {
            if (f)
                zip_fclose(f);
            failed = true;
            break;
        }
        zip_fclose(f);
        pugi::xml_document doc;
        const auto parsed =
            doc.load_buffer(data.constData(), size_t(data.size()),
                            pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_doctype);
        if (!parsed) {
            outcome.error = QStringLiteral("The template's ") + name + QStringLiteral(" cannot be read: ")
                            + QString::fromUtf8(parsed.description());
            failed = true;
            break;
        }
        const int n = word ? mergeWordPart(doc, folded) : mergeOdfPart(doc, folded);
        if (n == 0)
            continue;
        outcome.merged += n;
        XmlWriter w;
        doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
        keep.push_back(w.out);
        zip_source_t* src = zip_source_buffer(zip, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        if (!src || zip_file_replace(zip, zip_uint64_t(i), src, ZIP_FL_ENC_UTF_8) != 0) {
            if (src)
                zip_source_free(src);
            failed = true;
        }
    }
    if (failed) {
        zip_discard(zip);
        QFile::remove(outputPath);
        if (outcome.error.isEmpty())
            outcome.error = QStringLiteral("The template could not be read.");
        return outcome;
    }
    if (zip_close(zip) != 0) {
        outcome.error = QStringLiteral("The merged document could not be written: ") + QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        QFile::remove(outputPath);
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

} // namespace office
