#pragma once
// Report files: our own declarative text, one statement a line.
//
//   # a comment line; a line ending in "\" goes on on the next line
//   report   title="Skills Listing"
//   page     size=Letter orientation=portrait margins=0.5in
//   font     family="DejaVu Sans" size=9
//   table    [Cases]
//   table    [Clients] left join on {Cases.People ID} = {Clients.ID}
//   table    [Jurisdictions] as Courts join on {Cases.Referred By} = {Courts.ID}
//   formula  RptTitle1 = 'Skills Listing'
//   select   {Cases.Completion Code} = 0
//   sort     {Clients.Last Name} ASC
//   group    {Cases.Case Type} ASC
//   group    {Cases.ID} original
//   section  PageHeader height=1.1in
//     text     x=0 y=0 w=7.5in h=0.3in size=14 bold align=center : {@RptTitle1}
//     picture  x=0 y=0 w=1in h=1.2in : {Clients.Photograph}
//     line     x=0 y=1in w=7.5in
//     box      x=0 y=0 w=2in h=1in
//
// Tables are database tables of the main database, named by their formula
// name (blanks written "_") unless "as" gives another; each table after the
// first is joined to earlier ones by equal fields (several joined by "and").
// Groups sort their rows before the sort fields do; a group written
// "original" keeps the order of the sort fields instead (its field only
// breaks their ties) and holds no sorted group inside it.
// Sections: ReportHeader, PageHeader, GroupHeader<n>, Details, GroupFooter<n>,
// PageFooter, ReportFooter, with height=, suppress, suppress-blank (a band
// of the body whose texts and pictures all print nothing is left out),
// newpage-before and newpage-after. Elements have x=, y=, w=, h= (lengths in inches unless they
// end in "pt", "mm" or "cm"), size=, family=, bold, italic, underline,
// align=left|center|right, grow (wraps and grows), format= (Formats.h) and
// thickness=; the value formula follows ":". Every report defines the
// formula fields RptTitle1 to RptTitle4.
#include "platform/db/TableDef.h"
#include "platform/report/Definition.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// The tables a definition may name: a table of the main database by name
// (without regard to case) in its present shape, with the name as it is
// spelt; nothing when there is no such table. The layers above pass the
// schema's (schema::currentMainTable).
using TableLookup = std::function<std::optional<db::TableDef>(const QString& name)>;

// Reads a definition and checks its tables against `tables`. Throws
// ReportError naming the file and the line.
std::unique_ptr<Definition> parseDefinition(const QString& text, const QString& fileName, const TableLookup& tables);
// loadDefinition reads the file at every call; a file read before with the
// same bytes (and the same plain-function lookup) is copied, not parsed again.
std::unique_ptr<Definition> loadDefinition(const QString& path, const TableLookup& tables);

// Binds every formula of the definition (formula fields, selection, join
// terms, elements) again after a formula changed. Throws ReportError.
void bindDefinition(Definition& def);

} // namespace report
