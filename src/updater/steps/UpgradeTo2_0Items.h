#pragma once
// The pieces of step 2.0: the type tables from the codes in use, the
// restitution orders, the sentencing types, the receipts and the column
// changes. Each builder makes its object whole as one change of the run (the
// caller has tested that it is missing and taken the backup), with its data
// work; boxes about the data come after the change.
#include "platform/db/TableDef.h"

#include <QString>

namespace updater {

class RunContext;

// A table or an index of the main database as step 2.0 leaves it.
db::TableDef TableAt2_0(const QString& table);
db::IndexDef IndexAt2_0(const QString& table, const QString& index);

// [Client Types] with its indexes and rows from the distinct [Clients].Type,
// then [Clients]' By Type; an unknown code is named once after the change.
void CreateClientTypesTable(RunContext& run);
// [Cases]' By Case Type (the relation to [Case Types] is a join definition
// only, which the engines do not keep: the index stands for it).
void AddCaseTypeIndex(RunContext& run);
// [Case Types] filled from the distinct [Cases].[Case Type] (no backup
// asked); an unknown code is named once after the change.
void FillCaseTypes(RunContext& run);

// [Restitution Types] and [Restitution Orders], [Restitution Received].[Order
// ID], the one type "Restitution, Miscellaneous", one order for every case
// with restitution and its payments linked to it.
void CreateRestitutionTables(RunContext& run);

// [Sentencing Types] and [Cases]' By Sentencing Type.
void CreateSentencingTypesTable(RunContext& run);
// [Receipts], with one receipt for every fee payment numbered above 0.
void CreateReceiptsTable(RunContext& run);
// [Clients]' By Social Security Number.
void AddClientsSSNIndex(RunContext& run);

// A text column made at least `width` wide, keeping its place and every
// value: a column already as wide (or unbounded) is left as it is. True when
// the column was widened.
bool WidenTextColumn(RunContext& run, const QString& message, const QString& table, const QString& column, int width);

} // namespace updater
