// The report columns of splits and statements, from tables of column descriptions.
#include <engine/lib/exchange/report/br_report_record_columns.h>

#include "engine/lib/exchange/report/br_report_columns_p.h"

using namespace be_accounting_detail;

namespace {

// Two constant tables describe the report columns of splits and statements, and one function per
// table hands its table to makeReportColumnList for a new list. Each row holds an id of record
// type and title parted by "|", the name of the field, and a number that matches the
// BR_REPORT_DATATYPE codes: 1 integer, 2 string, 4 date, 6 value. A slash in the field name, as in
// "commodity/name", marks a step into a nested record.
constexpr ReportColumnSpec kSplitColumns[] = {
    {"BE_SPLIT|Memo", "memo", 2},
    {"BE_SPLIT|Amount", "amount", 6},
    {"BE_SPLIT|Commodity Namespace", "commodity/nameSpace", 2},
    {"BE_SPLIT|Commodity Name", "commodity/name", 2},
    {"BE_SPLIT|Commodity Symbol", "commodity/symbol", 2},
    {"BE_SPLIT|Commodity Code", "commodity/code", 2},
    {"BE_SPLIT|Account Path", "account/path", 2},
    {"BE_SPLIT|Transaction Memo", "transaction/memo", 2},
    {"BE_SPLIT|Date", "transaction/date", 4},
    {"BE_SPLIT|Valuta Date", "transaction/valutaDate", 4},
    {"BE_SPLIT|Check Number", "transaction/checkNumber", 2},
    {"BE_SPLIT|Receipt", "transaction/receipt", 2},
};

}  // namespace

// Builds the list afresh on each call, so callers share nothing and each frees its own. The header
// names the number of columns, so a row added to the table changes that text too.
BR_REPORT_CFG_COLUMN_LIST *BE_Split_CreateReportColumnList(void) {
  return makeReportColumnList(kSplitColumns);
}

namespace {

// id, flags, the ids of bank account, transfer, transaction and partner and the end-to-end
// reference are left out.
constexpr ReportColumnSpec kStatementColumns[] = {
    {"BE_STATEMENT|Local Country", "localCountry", 2},
    {"BE_STATEMENT|Local Bank Code", "localBankCode", 2},
    {"BE_STATEMENT|Local Account Number", "localAccountNumber", 2},
    {"BE_STATEMENT|Local IBAN", "localIban", 2},
    {"BE_STATEMENT|Local BIC", "localBic", 2},
    {"BE_STATEMENT|Local Name", "localName", 2},
    {"BE_STATEMENT|Remote Country", "remoteCountry", 2},
    {"BE_STATEMENT|Remote Bank Code", "remoteBankCode", 2},
    {"BE_STATEMENT|Remote Account Number", "remoteAccountNumber", 2},
    {"BE_STATEMENT|Remote IBAN", "remoteIban", 2},
    {"BE_STATEMENT|Remote BIC", "remoteBic", 2},
    {"BE_STATEMENT|Remote Name", "remoteName", 2},
    {"BE_STATEMENT|Date", "date", 4},
    {"BE_STATEMENT|Valuta Date", "valutaDate", 4},
    {"BE_STATEMENT|Amount", "value", 6},
    {"BE_STATEMENT|Currency", "currency", 2},
    {"BE_STATEMENT|Financial Institute Id", "fiId", 2},
    {"BE_STATEMENT|Text Key", "textKey", 1},
    {"BE_STATEMENT|Text Key Extension", "textKeyExt", 1},
    {"BE_STATEMENT|Info Text", "infoText", 2},
    {"BE_STATEMENT|Customer Reference", "customerRef", 2},
    {"BE_STATEMENT|Bank Reference", "bankRef", 2},
    {"BE_STATEMENT|Purpose", "purpose", 2},
    {"BE_STATEMENT|Status", "status", 1},
    {"BE_STATEMENT|Group Id", "groupId", 1},
    {"BE_STATEMENT|Category", "category", 2},
    {"BE_STATEMENT|Memo", "memo", 2},
};

}  // namespace

// Works as the split function does, from the statement table. That table has no slashes in its
// field names, and its text keys, status and group id carry type 1 rather than 2.
BR_REPORT_CFG_COLUMN_LIST *BE_Statement_CreateReportColumnList(void) {
  return makeReportColumnList(kStatementColumns);
}
