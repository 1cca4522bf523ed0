#pragma once
// Finding the office programs installed here: the word processor and the
// spreadsheet program of the LibreOffice suite, by their own version text.
#include <QString>
#include <QStringList>

namespace startup {

// Where the suite is looked for besides PATH, and how long its version may
// take to answer. Lives in the application context (tests change it).
struct OfficeSearch {
    QStringList programFolders = {QStringLiteral("/usr/lib/libreoffice/program"), QStringLiteral("/opt/libreoffice/program")};
    int versionTimeoutMs = 5000;
};
OfficeSearch& officeSearch();

// The version of the installed word processor (Writer) or spreadsheet
// program (Calc) as the suite reports it ("7.4.7.2"); "None" when it is not
// installed, "Unknown" when the version cannot be read in time.
QString GetWordVersion();
QString GetExcelVersion();

// The address toolkit is never installed here: false.
bool MailroomToolkitInstalled();

// Sets the session's WordVersion (empty when no word processor is installed)
// and answers the installed-applications text: "LibreOffice Writer <version>"
// and "LibreOffice Calc <version>" joined by ", ", empty when none.
QString DetectOfficeApps();

} // namespace startup
