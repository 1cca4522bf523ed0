#pragma once
// The program's help: HTML pages installed with the program (a contents
// page, an index page, one page per context number and one per window),
// opened in the browser. The session's HelpFilePath tells where they are; when it is empty
// the help items do nothing.
#include <QString>

namespace mainwindow {

// The folder of the help pages for the session's HelpFilePath: the folder
// itself, the folder of a page in it, or, for any other file (the help file
// name of the original installation), the help installed with the program.
// Empty when HelpFilePath is empty.
QString HelpFolder();
// The installed help's contents page ("" when it is not installed), the
// value that start-up gives HelpFilePath.
QString InstalledHelpFilePath();

// The page of a context number ("context-730.html").
QString HelpTopicPage(int context);

// Opens the contents page, the index page or a topic; false when there is no
// help or the browser could not be started (nothing is shown then).
bool ShowHelpContents();
bool ShowHelpIndex();
bool ShowHelpTopic(int context);
// A window's page ("frmClientMaint.html"), the contents page when it has none.
bool ShowWindowHelp(const QString& windowName);

// F1 in the program's windows opens their pages.
void InstallHelpKey();

} // namespace mainwindow
