#pragma once
// The checks of the notice-type and case-document-type windows, as plain
// functions.
#include <QString>
#include <QStringList>

namespace codetables {

// One of "=", "<=", ">=", "<", ">", exactly (no blanks).
bool IsDateOperator(const QString& text);
inline const QString kInvalidOperator = QStringLiteral("Invalid operator. Try =, <=, >=, <, or >");

// A template name is a plain file name in the common folder: no "/", no "\"
// and no "..".
bool IsPlainFileName(const QString& name);

// The template files of a folder ("*.docx", "*.odt"), by name; empty when
// the folder is empty or missing.
QStringList TemplateFiles(const QString& folder);
// The common folder of the templates ("CV" \ "Data" \ "CV Common Path").
QString CommonPath();

} // namespace codetables
