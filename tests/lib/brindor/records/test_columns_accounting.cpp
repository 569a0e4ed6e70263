// Column tables of the accounting records and the book store's small records.
#include "column_table.h"

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_alias.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_idcounter.h>
#include <engine/lib/book/be_load_cellphone.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>

namespace rectest {
namespace {

// RECTEST_FORM fills the first three members of a ColumnCase: for BE_Price it gives the text
// "BE_Price", BE_Price_CreateTable and BE_Price_CreateObject. The braces after it list name, type
// and size in table order, so {"note", STR, 256} is the tenth column of BE_Price. Names are
// compared exactly, including case: BE_Account has parentId but BE_Group has parentid, and
// BE_Commodity has nameSpace but BE_Alias has namespace. Sizes do not follow from the type alone:
// INT columns have 8, except period and the two status columns with 32. Evening out such
// differences here makes the test fail.
const ColumnCase kAccountingCases[] = {
    {RECTEST_FORM(BE_Commodity),
     {{"id", INT, 8}, {"flags", INT, 8}, {"nameSpace", STR, 64}, {"code", STR, 64},
      {"name", STR, 64}, {"symbol", STR, 16}, {"description", STR, 64},
      {"smallestUnit", VAL, 256}}},
    {RECTEST_FORM(BE_Price),
     {{"id", INT, 8}, {"commodityId", INT, 8}, {"date", DATE, 16}, {"priceAmount", VAL, 256},
      {"priceCommodityId", INT, 8}, {"rangeBegin", VAL, 256}, {"rangeEnd", VAL, 256},
      {"rangeCommodityId", INT, 8}, {"confidence", INT, 8}, {"note", STR, 256}}},
    {RECTEST_FORM(BE_Rule),
     {{"id", INT, 8}, {"ownerType", INT, 8}, {"ownerId", INT, 8}, {"typeId", INT, 8},
      {"combineMode", INT, 8}, {"expression", STR, 64}, {"action", STR, 64},
      {"arguments", STR, 64}}},
    {RECTEST_FORM(BE_Recurrence),
     {{"id", INT, 8}, {"flags", INT, 8}, {"memo", STR, 128}, {"period", INT, 32},
      {"every", INT, 8}, {"on", INT, 8}, {"beginDate", DATE, 16}, {"endDate", DATE, 16},
      {"lastExecuted", DATE, 16}, {"nextExecutionDate", DATE, 16}, {"lastUpdated", DATE, 16},
      {"ownerType", INT, 8}, {"ownerId", INT, 8}}},
    {RECTEST_FORM(BE_BankBalance),
     {{"id", INT, 8}, {"memo", STR, 64}, {"date", DATE, 16}, {"accountId", INT, 8},
      {"value", VAL, 256}, {"currency", STR, 8}}},
    {RECTEST_FORM(BE_AccountBalance),
     {{"id", INT, 8}, {"memo", STR, 64}, {"date", DATE, 16}, {"accountId", INT, 8},
      {"value", VAL, 256}, {"commodityId", INT, 8}}},
    {RECTEST_FORM(BE_Account),
     {{"id", INT, 8}, {"parentId", INT, 8}, {"type", INT, 8}, {"name", STR, 64},
      {"code", STR, 64}, {"description", STR, 64}, {"primaryCommodityId", INT, 8},
      {"secondaryCommodityId", INT, 8}, {"bankAccountId", INT, 8}, {"flags", INT, 8},
      {"taxId", INT, 8}, {"partnerId", INT, 8}}},
    {RECTEST_FORM(BE_BankAccount),
     {{"id", INT, 8}, {"country", STR, 16}, {"bankCode", STR, 32}, {"accountNumber", STR, 32},
      {"iban", STR, 32}, {"bic", STR, 16}, {"bankName", STR, 64}, {"accountName", STR, 64},
      {"groupId", INT, 8}, {"bankingId", INT, 8}, {"flags", INT, 8}, {"currency", STR, 8},
      {"ownerType", INT, 8}, {"ownerId", INT, 8}, {"ownerName", STR, 64}}},
    {RECTEST_FORM(BE_Statement),
     {{"id", INT, 8},           {"flags", INT, 8},
      {"localCountry", STR, 16}, {"localBankCode", STR, 16},
      {"localAccountNumber", STR, 32}, {"localIban", STR, 32},
      {"localBic", STR, 16},     {"localName", STR, 64},
      {"remoteCountry", STR, 16}, {"remoteBankCode", STR, 16},
      {"remoteAccountNumber", STR, 32}, {"remoteIban", STR, 32},
      {"remoteBic", STR, 16},    {"remoteName", STR, 64},
      {"date", DATE, 16},        {"valutaDate", DATE, 16},
      {"value", VAL, 256},       {"currency", STR, 8},
      {"fiId", STR, 32},         {"textKey", INT, 8},
      {"textKeyExt", INT, 8},    {"infoText", STR, 32},
      {"customerRef", STR, 32},  {"bankRef", STR, 32},
      {"purpose", STR, 128},     {"status", INT, 32},
      {"bankAccountId", INT, 8}, {"transferId", INT, 8},
      {"transactionId", INT, 8}, {"groupId", INT, 8},
      {"category", STR, 64},     {"partnerId", INT, 8},
      {"memo", STR, 128},        {"endToEndId", STR, 128}}},
    {RECTEST_FORM(BE_Split),
     {{"id", INT, 8}, {"memo", STR, 64}, {"transactionId", INT, 8}, {"accountId", INT, 8},
      {"amount", VAL, 256}, {"commodityId", INT, 8}, {"flags", INT, 8}}},
    {RECTEST_FORM(BE_Transaction),
     {{"id", INT, 8}, {"memo", STR, 128}, {"date", DATE, 16}, {"valutaDate", DATE, 16},
      {"checkNumber", STR, 32}, {"receipt", STR, 32}, {"flags", INT, 8},
      {"statementId", INT, 8}, {"ownerType", INT, 8}, {"ownerId", INT, 8}}},
    {RECTEST_FORM(BE_LoadCellPhone),
     {{"id", INT, 8}, {"flags", INT, 8}, {"bankAccountId", INT, 8}, {"phoneNumberId", INT, 8},
      {"phoneNumber", STR, 32}, {"date", DATE, 16}, {"value", VAL, 256}, {"currency", STR, 8},
      {"providerName", STR, 128}, {"productName", STR, 128}, {"status", INT, 32},
      {"memo", STR, 128}}},
    {RECTEST_FORM(BE_Group),
     {{"id", INT, 8}, {"name", STR, 64}, {"parentid", INT, 8}, {"type", INT, 8},
      {"description", STR, 128}}},
    {RECTEST_FORM(BE_IdCounter), {{"id", INT, 8}, {"name", STR, 64}, {"lastid", INT, 8}}},
    {RECTEST_FORM(BE_Data10k),
     {{"id", INT, 8}, {"groupId", INT, 8}, {"name", STR, 128}, {"dataTypeName", STR, 16},
      {"flags", INT, 8}, {"data", BIN, 10240}}},
    {RECTEST_FORM(BE_Alias), {{"id", INT, 8}, {"namespace", STR, 64}, {"name", STR, 64}, {"mainid", INT, 8}}},
};

// Runs both ColumnTable tests for each of the 16 rows, 32 tests in all, with names such as
// Accounting/ColumnTable.CreatedObjectHasOneFieldPerColumn/BE_Price. The tests themselves are
// defined in column_table.cpp, so that file has to be linked into the same program. The prefix
// Accounting must differ from that of other instantiations of ColumnTable. A column added to a
// record must be added to its row as well: BE_Statement has 34 entries, and a 35th column in the
// table fails the count check of one test, a 35th field in the object that of the other.
INSTANTIATE_TEST_SUITE_P(Accounting, ColumnTable, ::testing::ValuesIn(kAccountingCases),
                         columnCaseName);

}  // namespace
}  // namespace rectest
