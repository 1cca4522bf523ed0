#pragma once
// The code tables that cases, clients, payments, restitution orders,
// notices, the waiting list and case documents point to: one descriptor per
// table (its list window's values with the removal, and its detail window's
// values), run by the reference list-and-detail windows.
#include "core/TableSpecs.h"

namespace codetables {

struct CodeTable {
    core::TableListSpec list;
    core::TableDetailSpec detail;
};

CodeTable CaseClassifications();
CodeTable Ethnicities();
CodeTable PaymentTypes();
CodeTable SentencingTypes();
CodeTable RestitutionTypes();
CodeTable CompletionCodes();
CodeTable NoticeTypes();
CodeTable WaitingListPurposes();
CodeTable CaseDocumentTypes();
CodeTable CaseTypes();
CodeTable ClientTypes();

} // namespace codetables
