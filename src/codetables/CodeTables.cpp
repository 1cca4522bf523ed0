/*
 * Builds one descriptor per code table and returns it by value; the SQL is only stored here, not
 * run. A table function first gets a descriptor with both halves filled from describe, directly or
 * through described or blankStamped, and then overwrites single fields with the removal and detail
 * helpers. That order matters, because describe starts from an empty descriptor. The functions
 * placed in a descriptor, such as those for new-row defaults and missing rows, run only when a
 * window calls them.
 */
#include "codetables/CodeTables.h"

#include "codetables/CodeTableParts.h"
#include "core/RereadError.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <utility>

namespace codetables {

using namespace parts;

namespace {

QString q(const char* text) { return QString::fromLatin1(text); }

// The list and removal values that every code table has.
struct ListTexts {
    QString caption;
    QString grid;
    QString control;
    QString table; // as the SQL names it ("[Sentencing Types]")
    QString orderBy;
    QString question;
    QString failure;
};

// A standard code table's noun, one and many ("Payment Type", "Payment Types").
struct Noun {
    QString one;
    QString many;
};

// The texts of a standard code table, from its noun: a grid of types, the
// question and the failure naming one of them.
ListTexts standardTexts(const Noun& noun, const QString& caption, const QString& grid, const QString& table,
                        const QString& orderBy)
{
    // Only the sentences use the lower-case noun: "Payment Type" gives "Are you sure you want to
    // remove this payment type definition?".
    const QString one = noun.one.toLower();
    return {caption,
            grid,
            QStringLiteral("adoTypes"),
            table,
            orderBy,
            QStringLiteral("Are you sure you want to remove this ") + one + QStringLiteral(" definition?"),
            QStringLiteral("That ") + one + QStringLiteral(" is apparently is use elsewhere. Try again later.")};
}

// Fills what the tables have in common. The table name goes into the SQL text as it stands, so a
// name with blanks must arrive in brackets, such as "[Completion Codes]".
CodeTable describe(const ListTexts& t, QList<ui::GridColumn> gridColumns)
{
    CodeTable c;
    core::TableListSpec& l = c.list;
    // Assigns the whole list half, so it has to precede the single fields set below.
    l = core::TableListSpec::ofTable(t.caption, t.grid, t.control, t.table, t.orderBy);
    l.columns = std::move(gridColumns);
    l.removal.question = t.question;
    l.removal.rereadSql = QStringLiteral("SELECT * FROM %1 WHERE [ID] = ?").arg(t.table);
    l.removal.lockedMessage = t.failure;
    l.removal.askAfterReread = true; // in use, still on file, then the question

    core::TableDetailSpec& d = c.detail;
    // The detail window uses the list's own queries, so it reads a record with the same statement
    // that the removal uses to see whether the row is still there.
    d.emptySql = l.emptySql;
    d.recordSql = l.removal.rereadSql;
    return c;
}

// For tables whose refusal is a fixed sentence. The query needs exactly one placeholder; a table
// that wants the count in its message sets the two fields itself, as CompletionCodes does.
void inUse(CodeTable& c, const char* sql, const char* text)
{
    c.list.removal.inUseSql = q(sql);
    c.list.removal.inUseMessage = cannotRemove(q(text));
}

void reserveUpTo(CodeTable& c, std::int32_t last, const char* message)
{
    // The limit itself is reserved: with 3, entry 3 is refused and entry 4 is not. The limit is
    // captured by value because the function outlives this call.
    c.list.removal.reserved = [last](std::int32_t id) { return id <= last; };
    c.list.removal.reservedMessage = q(message);
}

// Fills the detail half apart from the queries. The lock table is the bare name, without the
// brackets that the SQL name may carry. The caption is a function of the row, so it can show the
// entry's own text.
void detail(CodeTable& c, const QString& lockTable, const QString& claim, core::DetailWindowBase::StampColumns stamps,
            const QString& addCaption, std::function<QString(db::Recordset& row)> caption)
{
    core::TableDetailSpec& d = c.detail;
    d.lockTable = lockTable;
    d.claimField = claim;
    d.stamps = stamps;
    d.addCaption = addCaption;
    d.caption = std::move(caption);
}

void detail(CodeTable& c, const QString& lockTable, const QString& claim, core::DetailWindowBase::StampColumns stamps,
            const QString& addCaption, const QString& caption)
{
    // Wraps a caption that doesn't depend on the row, so that both overloads end in the same
    // assignments.
    detail(c, lockTable, claim, stamps, addCaption, core::TableDetailSpec::fixedCaption(caption));
}

// The tables of one shape, named by their noun ("Payment Types List", "New
// Payment Type Detail"): Description, Notes and the underscore stamps.
CodeTable described(const Noun& noun, const QString& table)
{
    // One table name serves both the SQL and the lock here, which works because the tables
    // described this way have no blanks in their names. A table with blanks needs the bracketed
    // and the bare form, as in blankStamped.
    CodeTable c = describe(standardTexts(noun, noun.many + QStringLiteral(" List"), QStringLiteral("TypesGrid"), table,
                                         QStringLiteral("Description")),
                           columns({"ID", "Description", "Notes", "Created_By", "Date_Created", "Updated_By", "Last_Updated"}));
    detail(c, table, QStringLiteral("Description"), core::DetailWindowBase::kUnderscoredStamps,
           QStringLiteral("New ") + noun.one + QStringLiteral(" Detail"), noun.one + QStringLiteral(" Detail"));
    c.detail.properCase = {QStringLiteral("Description")};
    c.detail.missing = &core::ShowRowNotOnFile;
    return c;
}

// Description, Notes and the blank-named stamps, created with theirs; the
// list is named as the table ("Sentencing Types").
CodeTable blankStamped(const Noun& noun, const QString& grid, const QString& orderBy)
{
    // The plural noun is also the table name: "Sentencing Types" becomes the window caption,
    // "[Sentencing Types]" in the SQL and the bare lock name. Rewording the plural would therefore
    // point the queries at another table.
    CodeTable c = describe(standardTexts(noun, noun.many, grid, QStringLiteral("[%1]").arg(noun.many), orderBy),
                           columns({"ID", "Description", "Notes", "Date Created", "Created By", "Last Updated", "Updated By"}));
    detail(c, noun.many, QStringLiteral("Description"), core::DetailWindowBase::kStamps, QStringLiteral("New Detail"),
           noun.one + QStringLiteral(" Detail"));
    c.detail.properCase = {QStringLiteral("Description")};
    c.detail.missing = &core::ShowRereadError;
    // Runs when a row is added, so the time and the user are those of that moment and not of when
    // the descriptor was built.
    c.detail.addDefaults = [](db::Recordset& row) {
        row[u"Date Created"] = db::Value(platform::clock().now());
        row[u"Created By"] = core::session().CurrentUserName;
    };
    return c;
}

} // namespace

CodeTable CaseClassifications()
{
    CodeTable c = described({"Case Classification", "Case Classifications"}, "Case_Classifications");
    // With a limit of 1 only the first classification is protected; later ones go on to the in-use
    // check.
    reserveUpTo(c, 1, "Case Classification 1 is reserved and cannot be deleted.");
    inUse(c, "SELECT ID FROM Cases WHERE Classification_ID = ?", "That case classification is being used by at least one case.");
    return c;
}

CodeTable Ethnicities()
{
    CodeTable c = described({"Ethnicity", "Ethnicities"}, "Ethnicities");
    // Entries 1, 2 and 3 are refused whether or not a client uses them.
    reserveUpTo(c, 3, "Ethnicities 1 through 3 are reserved and cannot be deleted.");
    inUse(c, "SELECT ID FROM Clients WHERE Ethnicity_ID = ?", "That ethnicity is being used by at least one case.");
    return c;
}

CodeTable PaymentTypes()
{
    CodeTable c = described({"Payment Type", "Payment Types"}, "Payment_Types");
    inUse(c, "SELECT ID FROM [Payments Received] WHERE Type_ID = ?", "That Payment Type is being used by at least one case.");
    return c;
}

CodeTable SentencingTypes()
{
    CodeTable c = blankStamped({"Sentencing Type", "Sentencing Types"}, "TypesGrid", "Description");
    inUse(c, "SELECT ID FROM [Cases] WHERE [Sentencing Type ID] = ?", "That Sentencing Type is being used by at least one case.");
    return c;
}

CodeTable RestitutionTypes()
{
    // The grid has its own name here, unlike the "TypesGrid" of the sentencing types, and the sort
    // column is given in brackets.
    CodeTable c = blankStamped({"Restitution Type", "Restitution Types"}, "grdRestitutionTypes", "[Description]");
    inUse(c, "SELECT ID FROM [Restitution Orders] WHERE [Type ID] = ?",
          "That Restitution Type is being used by at least one restitution order.");
    return c;
}

CodeTable CompletionCodes()
{
    // The texts are given directly, in the field order of ListTexts, because they don't follow the
    // pattern of standardTexts.
    CodeTable c = describe({"Completion Codes List", "grdCodes", "adoCompletionCodes", "[Completion Codes]", "Description",
                            "Are you sure you want to remove Code entry?", "This code may be in use elsewhere. Try again later."},
                           columns({"ID", "Description"}));
    // Grid columns appear in the order they are appended, so the Yes/No column has to go in
    // between the two plain groups to stand after Description.
    c.list.columns.append(yesNo("Failure", QStringLiteral("Failure?")));
    c.list.columns.append(columns({"Notes", "Date Created", "Created By", "Last Updated", "Updated By"}));
    core::RemoveSteps& r = c.list.removal;
    r.inUseSql = QStringLiteral("SELECT ID FROM Cases WHERE [Completion Code] = ?");
    // Uses the number it is given, unlike the functions from cannotRemove: 3 reads "This code is
    // in use by 3 case(s).".
    r.inUseMessage = [](long cases) -> QString {
        return QStringLiteral("This code is in use by %1 case(s).\n\nYou cannot remove it.").arg(cases);
    };
    // Overrides the true that describe sets.
    r.askAfterReread = false; // in use, the question, then still on file
    c.list.refreshAfterOpening = true;
    // The caption takes in the row's Description, so each code's window is titled with its own
    // text.
    detail(c, "Completion Codes", "Description", core::DetailWindowBase::kStamps, "New Detail for Completion Code",
           core::TableDetailSpec::captionOf(QStringLiteral("Completion Code Detail for "), QStringLiteral("Description")));
    // A new code starts as a definite No, so the Failure? column doesn't start out empty.
    c.detail.addDefaults = [](db::Recordset& row) { row[u"Failure"] = db::Value(false); };
    c.detail.missing = &core::ShowRereadError;
    return c;
}

CodeTable NoticeTypes()
{
    CodeTable c = describe({"Notice Type Lists", "grdNotices", "adoNotices", "[Notice Types]", "[Name]",
                            "Are you sure you want to remove Notice Type entry?",
                            "This Notice Type appears to be in use elsewhere. Try again later."},
                           columns({"ID", "Name", "Prompt"}));
    // Three states are shown: Yes, No, and "Not Set" for a Null. The empty caption passes no text
    // of its own for the heading.
    c.list.columns.append(yesNo("Use Completion Date", QString(), QStringLiteral("Not Set")));
    c.list.columns.append(
        columns({"Date Operator", "SQL Query", "Notes", "Date Created", "Created By", "Last Updated", "Updated By"}));
    // Set in addition to askAfterReread, which keeps the true from describe.
    c.list.removal.askFirst = true;
    c.list.escapeCloses = false;
    detail(c, "Notice Types", "Name", core::DetailWindowBase::kStamps, "New Detail for Notice Type",
           core::TableDetailSpec::captionOf(QStringLiteral("Notice Detail for "), QStringLiteral("Name")));
    // The default is one of the operators that IsDateOperator accepts, so an untouched new row
    // already holds a valid one.
    c.detail.addDefaults = [](db::Recordset& row) { row[u"Date Operator"] = QStringLiteral("<="); };
    c.detail.missing = &core::ShowRereadError;
    return c;
}

CodeTable WaitingListPurposes()
{
    CodeTable c = describe({"Waiting List Purposes", "grdPurposes", "adoData1", "Waiting_List_Purposes", "Purpose, ID",
                            "Are you sure you want to remove this waiting list purpose?",
                            "That purpose may be in use elsewhere. Try again later."},
                           columns({"ID", "Purpose", "Created_By", "Creation_Date", "Updated_By", "Last_Updated"}));
    c.list.removal.askFirst = true;
    // This table calls its creation date Creation_Date and not Date_Created, so the shared
    // underscore stamps don't fit. The order is created by, created on, updated by, updated on.
    static constexpr core::DetailWindowBase::StampColumns kStamps{u"Created_By", u"Creation_Date", u"Updated_By",
                                                                  u"Last_Updated"};
    detail(c, "Waiting_List_Purposes", "Purpose", kStamps, "New Purpose Detail", "Purpose Detail");
    c.detail.properCase = {QStringLiteral("Purpose")};
    // Names the missing record by its ID, where the other tables here use the shared core
    // messages.
    c.detail.missing = [](std::int32_t id) {
        ui::MsgBox(QStringLiteral("Unable to retrieve record #") + QString::number(id), ui::vbCritical);
    };
    return c;
}

CodeTable CaseDocumentTypes()
{
    // Takes the standard texts but not described, because this table's column list has no Notes
    // and puts the dates before the names.
    CodeTable c = describe(standardTexts({"Case Document Type", "Case Document Types"}, "Case Document Types List", "TypesGrid",
                                         "Case_Document_Types", "Description"),
                           columns({"ID", "Description", "Date_Created", "Created_By", "Last_Updated", "Updated_By"}));
    inUse(c, "SELECT ID FROM Case_Document_Log WHERE Case_Document_Type_ID = ?",
          "That case document type is being used by at least one case.");
    detail(c, "Case_Document_Types", "Description", core::DetailWindowBase::kUnderscoredStamps, "New Case Document Type Detail",
           "Case Document Type Detail");
    c.detail.properCase = {QStringLiteral("Description")};
    c.detail.missing = &core::ShowRowNotOnFile;
    return c;
}

} // namespace codetables
