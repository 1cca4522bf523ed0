#pragma once
// Merges one record into a word-processor template (.docx or .odt) and
// writes the result, in the template's format, to a new file. The template
// is read, never run and never changed. .docx: MERGEFIELD fields, simple or
// complex (also split over runs), in the body, tables, headers and footers;
// .odt: database fields. Names match without regard to letter case; a field
// whose name the record lacks, and every other field, keeps its shown result.
#include <QHash>
#include <QString>

namespace office {

struct MergeOutcome {
    bool ok = false;
    int merged = 0; // fields replaced by a value
    QString error; // why nothing was written
};

// `values` by field name; the keys are compared without regard to case.
MergeOutcome MergeDocument(const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values);

// True for the formats the merge reads (".docx", ".odt", any letter case).
bool IsMergeTemplate(const QString& path);

} // namespace office
