#pragma once
// Merges one record into a word-processor template (.docx or .odt) and
// writes the result, in the template's format, to a new file. The template
// is read, never run and never changed. .docx: MERGEFIELD fields, simple or
// complex (also split over runs), in the body, tables, headers and footers;
// .odt: database fields. Names match without regard to letter case; a field
// whose name the record lacks, and every other field, keeps its shown result.
// A value's line breaks (CR LF, LF, CR, vertical tab, form feed) become the
// document's line breaks; other characters XML cannot hold are left out.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace office {

// The most text of a template that the merge unpacks and reads (the body,
// headers and footers of a .docx; content.xml and styles.xml of an .odt),
// all parts together: 32 MB. A letter's text is some tens of kilobytes and
// a long document's a few megabytes, while the parsed text takes several
// times its size in memory; so a real template is far below it, and a
// damaged or hostile archive whose part unpacks to gigabytes is refused
// before anything of it is unpacked. Pictures and the other parts are copied
// as they are stored, never unpacked.
inline constexpr qint64 kTemplateTextLimit = 32LL * 1024 * 1024;

struct MergeOutcome {
    bool ok = false;
    int merged = 0; // fields replaced by a value
    QString error; // why nothing was written
};

// A template read once and merged as often as asked (a batch of documents
// reads its template once); each merge copies only the parts it changes.
class MergeTemplate {
public:
    // The template file (".docx" or ".odt", any letter case).
    explicit MergeTemplate(const QString& templatePath);
    // A template's archive in memory; `word` for a .docx, else an .odt.
    MergeTemplate(QByteArray archive, bool word);
    ~MergeTemplate();
    MergeTemplate(const MergeTemplate&) = delete;
    MergeTemplate& operator=(const MergeTemplate&) = delete;

    // False when the template cannot be merged; error() says why.
    bool ok() const;
    const QString& error() const;

    // The merged document's file as bytes (empty unless the outcome is ok).
    // `values` by field name; the keys are compared without regard to case.
    MergeOutcome merge(const QHash<QString, QString>& values, QByteArray& document) const;
    // The merged document written to `outputPath` (replaced when it exists,
    // readable by its owner only); a failed write leaves no file.
    MergeOutcome write(const QString& outputPath, const QHash<QString, QString>& values) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// One document: the template read, merged and written.
MergeOutcome MergeDocument(const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values);

// True for the formats the merge reads (".docx", ".odt", any letter case).
bool IsMergeTemplate(const QString& path);

} // namespace office
