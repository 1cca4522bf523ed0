#pragma once
// The session and data-location state of a running program: who is logged on
// where, where the databases are, the SQL dialect of the main database and the
// few program-wide values found at start-up. One instance lives in the
// application context (tests get a fresh one per case).
#include <QString>

namespace core {

struct Session {
    // Set at logon.
    QString CurrentUserName;
    int CurrentUserID = 0;
    bool IsAdministrator = false;
    QString CurrentWorkstationName;
    int CurrentWorkstationID = 0;
    int AccessLogID = 0;
    bool LoggedOn = false;

    // Data location. Folders end with "/".
    QString DataFolder;
    QString SystemDataFolder;
    QString MainDatabaseFile;
    QString MainConnectionString;
    QString UsersConnectionString;
    QString QueryConnectionString;
    QString SystemConnectionString;
    bool IsLaptopMode = false;
    QString UsersDatabaseFile;
    QString QueryDatabaseFile;
    QString ListsDatabaseFile;
    QString ListsConnectionString;
    QString SystemDatabasePath;
    bool SystemDatabaseFound = false;
    QString JetUserID = QStringLiteral("admin");
    QString JetPassword;

    // SQL dialect of the main database, fixed at logon (see setDialect).
    bool IsAccess = true;
    bool IsSQLServer = false;
    QString SQLDateDelimiter = QStringLiteral("#");
    QString SQLDeleteVerb = QStringLiteral("DELETE * ");
    QString SQLTrue = QStringLiteral("TRUE");
    QString SQLFalse = QStringLiteral("FALSE");

    // Program-wide values.
    QString OrganizationName;
    QString WordVersion;      // empty when no word processor is installed
    QString HelpFilePath;     // empty disables help
    bool MainWindowShown = false;
    bool MainWindowInitialized = false;
    bool PostingInProgress = false;

    // Sets IsAccess, IsSQLServer and the four dialect texts together:
    // "#", "DELETE * ", "TRUE", "FALSE" for a file database, "'", "DELETE ",
    // "1", "0" for the server.
    void setDialect(bool isAccess);
};

// The session state of the application context.
Session& session();

} // namespace core
