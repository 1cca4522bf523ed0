#pragma once
// The version steps of the upgrade and the plan of a real run. Each step is
// a plain function over the run context (see updater/RunContext.h for the
// conventions) that answers whether it completed.
#include "updater/Dispatch.h"

namespace updater {

class RunContext;

// 2.0: the client and case type tables from the codes in use, restitution
// orders, sentencing types, receipts, the settings switches and the added
// and widened columns.
bool UpgradeTo2_0(RunContext& run);
// 2.1: the date indexes of cases, notice dates and work schedules, and the
// agencies' E_Mail.
bool UpgradeTo2_1(RunContext& run);
// 2.2: receipt dates, alert messages, and the cases' free-text probation
// officers turned into Probation_Officers rows (complete only when no case
// holds a text any more).
bool UpgradeTo2_2(RunContext& run);

// 2.3: the agencies' Status turned into Inactive, the agency, client and
// court-charge columns, Blacklist, Capture_Photos, and the county and state
// check with its log.
bool UpgradeTo2_3(RunContext& run);
// 2.4: [Completion Codes].Failure with its reminder.
bool UpgradeTo2_4(RunContext& run);
// 2.5: the clients' audit logs and records-check dates, the cases' records
// check date, and the zero-length setting of [Other Phone Description].
bool UpgradeTo2_5(RunContext& run);

// 2.6: the waiting-list switch and table.
bool UpgradeTo2_6(RunContext& run);
// 2.7: automatic file numbering, the waiting-list purposes, and the client
// photos exported (on every run).
bool UpgradeTo2_7(RunContext& run);
// The photos still stored in [Clients] written to "Photos/<ID>.bmp" in the
// data folder and cleared; answers the clients whose picture could not be
// read (they keep it, and are reported).
QList<int> ExportClientPhotos(RunContext& run);
// 2.8: automatic file numbering per case type.
bool UpgradeTo2_8(RunContext& run);
// 2.9: the processing-statistics settings and table.
bool UpgradeTo2_9(RunContext& run);
// 2.10 to 2.14 and 2.16: columns of existing tables.
bool UpgradeTo2_10(RunContext& run);
bool UpgradeTo2_11(RunContext& run);
bool UpgradeTo2_12(RunContext& run);
bool UpgradeTo2_13(RunContext& run);
bool UpgradeTo2_14(RunContext& run);
bool UpgradeTo2_16(RunContext& run);
// 2.15: the rebuild schedule, the two limitations, the disqualification queue.
bool UpgradeTo2_15(RunContext& run);
// 2.17: minutes and decimal times of work schedules and agency hours.
bool UpgradeTo2_17(RunContext& run);
// 2.18: agency alternates, ethnicity tracking, the three code tables with
// their standard rows and the keys that point at them (old payments
// classified by their descriptions).
bool UpgradeTo2_18(RunContext& run);
// 2.19: the clients' SSN flags.
bool UpgradeTo2_19(RunContext& run);
// 2.20: office locations, notice fields, alternate states, and the free-text
// probation officers converted and removed.
bool UpgradeTo2_20(RunContext& run);
// 2.21: middle names, nicknames, the new alphabetical index, wider notice names.
bool UpgradeTo2_21(RunContext& run);
// 2.22: the record-lock table.
bool UpgradeTo2_22(RunContext& run);
// 2.23: the agency words and the case document tables; then the indexes of
// this program's own.
bool UpgradeTo2_23(RunContext& run);

// The steps from 2.6 on.
QList<UpgradeStep> LaterSteps();

// The steps 2.0 to 2.5 of the shell and early steps.
QList<UpgradeStep> ShellSteps();

// The plan of CVUpdate: every step in version order and the rebuild of the
// old files.
UpgradePlan StandardUpgradePlan();

} // namespace updater
