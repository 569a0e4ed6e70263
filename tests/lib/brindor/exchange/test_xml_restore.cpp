// A restored book works like one built by hand: dumps without object ids or without id
// counters restore into a book that adds records of every kind, and a dump without stored
// balances gives balances computed from its splits.
#include <map>
#include <type_traits>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_task.h>
#include <engine/lib/book/be_tax.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_vehicle.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>

#include "exchange_test_support.h"
#include "testsupport.h"

using namespace xchgtest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Adds a new, empty record of a family → the add's result; *id gets the new record id.
template <typename R, R *(*New)(), void (*Free)(R *), int (*Add)(BE_BOOK *, int, R *, int),
          uint32_t (*GetId)(const R *)>
int addEmpty(BE_BOOK *book, int tableType, uint32_t *id) {
  // The holder frees the record on return, so its new id has to be copied out before then.
  Owned<R, Free> record(New());
  // The id is read whatever the add returned, so callers look at the result before they rely on
  // *id.
  int rv = Add(book, tableType, record.get(), 1);
  *id = GetId(record.get());
  return rv;
}

// One row of the table that drives the test. Because addEmpty is instantiated per family, its
// instances share one signature, and families with different record types fit into a single array.
struct RecordKind {
  const char *name;
  int tableType;
  int (*add)(BE_BOOK *, int, uint32_t *);
  bool inSource;  // the dumped book holds two of them
};

// One kind of record: its table type and the family that adds it.
#define KIND(name, type, family, in)                                                   \
  RecordKind {                                                                         \
    name, type,                                                                        \
        addEmpty<std::remove_pointer_t<decltype(BE_##family##_new())>, BE_##family##_new, \
                 BE_##family##_free, BE_Book_Add##family, BE_##family##_GetId>,          \
        in                                                                             \
  }

// Partner and vehicle stay out of the source, so their tables are dumped empty and the restore is
// tried on those as well. Statement and transfer share the Statement family but name different
// tables, which is why the table type is passed beside the family; each table is expected to count
// its own ids.
const RecordKind kKinds[] = {
    KIND("commodity", BE_BOOK_TABLE_TYPE_COMMODITY, Commodity, true),
    KIND("account", BE_BOOK_TABLE_TYPE_ACCOUNT, Account, true),
    KIND("transaction", BE_BOOK_TABLE_TYPE_TRANSACTION, Transaction, true),
    KIND("split", BE_BOOK_TABLE_TYPE_SPLIT, Split, true),
    KIND("bank account", BE_BOOK_TABLE_TYPE_BANKACCOUNT, BankAccount, true),
    KIND("address", BE_BOOK_TABLE_TYPE_ADDRESS, Address, true),
    KIND("partner", BE_BOOK_TABLE_TYPE_PARTNER, Partner, false),
    KIND("task", BE_BOOK_TABLE_TYPE_TASK, Task, true),
    KIND("job", BE_BOOK_TABLE_TYPE_JOB, Job, true),
    KIND("item", BE_BOOK_TABLE_TYPE_ITEM, Item, true),
    KIND("statement", BE_BOOK_TABLE_TYPE_BANKSTATEMENT, Statement, true),
    KIND("transfer", BE_BOOK_TABLE_TYPE_BANKTRANSFER, Statement, true),
    KIND("bank account group", BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, Group, true),
    KIND("rule", BE_BOOK_TABLE_TYPE_RULE, Rule, true),
    KIND("tax", BE_BOOK_TABLE_TYPE_TAX, Tax, true),
    KIND("vehicle", BE_BOOK_TABLE_TYPE_VEHICLE, Vehicle, false),
};
#undef KIND

// What a dump lacks: the ids on its object elements, the rows of its id counter table, or both.
// The form that lacks only one still carries the other.
enum class DumpForm { WithoutObjectIds, WithoutIdsAndCounters, WithoutCounters };

// Edits the dump as text. Each of the two single forms skips one of the edits below, while
// WithoutIdsAndCounters passes both conditions and gets both edits.
std::string reshape(std::string dump, DumpForm form) {
  if (form != DumpForm::WithoutCounters)
    dump = testsupport::replacePattern(dump, "<object id=\"[0-9]+\">", "<object>");
  // The pattern has to run across line breaks, and its lazy repeat stops at the first closing tag;
  // a greedy one would swallow all tables up to the last. What remains is the element an empty
  // table is written as.
  if (form != DumpForm::WithoutObjectIds)
    dump = testsupport::replacePattern(dump, "<table name=\"idcounter\">[^]*?</table>",
                                      "<table name=\"idcounter\">\n</table>");
  return dump;
}

class XmlRestoreTest : public ExchangeTest, public ::testing::WithParamInterface<DumpForm> {};

TEST_P(XmlRestoreTest, RestoredBookAddsRecordsOfEveryKind) {
  Book source = createFullBook("src");
  uint32_t id = 0;
  // For a kind outside the source the inner condition is false at once and nothing is added. The
  // assertion stops the test early because a missing record would shift the ids expected at the
  // end.
  for (const RecordKind &kind : kKinds)
    for (int i = 0; kind.inSource && i < 2; i++)
      ASSERT_EQ(0, kind.add(source.get(), kind.tableType, &id)) << kind.name;
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("dump.xml").c_str(), 0));
  std::string dump = reshape(readFile(file("dump.xml")), GetParam());
  // Guards the test itself: if the patterns matched nothing, the untouched dump would be restored
  // and the test would prove nothing about the form.
  ASSERT_NE(readFile(file("dump.xml")), dump);
  writeFile(file("reshaped.xml"), dump);

  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("reshaped.xml")));
  // The tables filled from empty got their indexes back after the rows.
  velk::BufferPtr report(VELK_Buffer_new(nullptr, 256, 0, 1));
  // Checked before the adds below, so the result speaks for what the restore left behind.
  EXPECT_EQ(0, STV_DB_Check(BE_Book_GetDataBase(target.get()), report.get())) << VELK_Buffer_GetStart(report.get());
  for (const RecordKind &kind : kKinds) {
    // Expectations instead of assertions, so one failing kind doesn't hide the results of the
    // kinds after it.
    EXPECT_EQ(0, kind.add(target.get(), kind.tableType, &id)) << kind.name;
    // Two restored records take ids 1 and 2, so the next add must give 3; a kind with an empty
    // table starts at 1. A counter that started over would give 1 for both and clash with a
    // restored record.
    EXPECT_EQ(kind.inSource ? 3u : 1u, id) << kind.name;
  }
}

// A form added to the enum is tested only once it is listed here too.
INSTANTIATE_TEST_SUITE_P(DumpForms, XmlRestoreTest,
                         ::testing::Values(DumpForm::WithoutObjectIds,
                                           DumpForm::WithoutIdsAndCounters,
                                           DumpForm::WithoutCounters));

// Splits of two accounts in the dump, no balances: the restored book holds their sums.
TEST_F(ExchangeTest, RestoreComputesMissingBalancesFromSplits) {
  Book source = createFullBook("src");
  be::CommodityPtr euro(BE_Commodity_new());
  BE_Commodity_SetCode(euro.get(), "EUR");
  ASSERT_EQ(0, BE_Book_AddCommodity(source.get(), BE_BOOK_TABLE_TYPE_COMMODITY, euro.get(), 1));
  // Pins the id, since the accounts and splits below refer to this commodity by a literal 1.
  ASSERT_EQ(1u, BE_Commodity_GetId(euro.get()));
  uint32_t accounts[2] = {0, 0};
  for (uint32_t &account : accounts) {
    be::AccountPtr record(BE_Account_new());
    BE_Account_SetPrimaryCommodityId(record.get(), 1);
    ASSERT_EQ(0, BE_Book_AddAccount(source.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, record.get(), 1));
    account = BE_Account_GetId(record.get());
  }
  // The account member is an index into accounts, not a record id. The splits alternate between
  // the accounts, so a sum that ignored the account would show up.
  const struct {
    int account;
    const char *amount;
  } splits[] = {{0, "10.25"}, {1, "-10.25"}, {0, "-0.25"}, {1, "0.75"}};
  for (const auto &s : splits) {
    be::SplitPtr split(BE_Split_new());
    stv::ValuePtr amount(STV_Value_fromString(s.amount));
    BE_Split_SetAccountId(split.get(), accounts[s.account]);
    BE_Split_SetCommodityId(split.get(), 1);
    BE_Split_SetAmount(split.get(), amount.get());
    ASSERT_EQ(0, BE_Book_AddSplit(source.get(), BE_BOOK_TABLE_TYPE_SPLIT, split.get(), 1));
  }
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("dump.xml").c_str(), 0));

  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("dump.xml")));
  be::AccountBalanceListPtr list(BE_AccountBalance_List_new());
  ASSERT_EQ(0, BE_Book_ReadAccountBalanceList(target.get(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE,
                                              list.get()));
  // Keyed by account id, so the order in which the balances are listed plays no part.
  std::map<uint32_t, std::string> sums;
  for (BE_ACCOUNTBALANCE *b = BE_AccountBalance_List_First(list.get()); b;
       b = BE_AccountBalance_List_Next(b)) {
    velk::BufferPtr text(VELK_Buffer_new(nullptr, 64, 0, 1));
    STV_Value_toString(BE_AccountBalance_GetValue(b), text.get());
    sums[BE_AccountBalance_GetAccountId(b)] = VELK_Buffer_GetStart(text.get());
  }
  // 10.25 - 0.25 gives 10 and -10.25 + 0.75 gives -9.5, compared as texts without trailing zeros.
  // Comparing whole maps also catches a missing account or an unexpected one.
  EXPECT_EQ((std::map<uint32_t, std::string>{{accounts[0], "10"}, {accounts[1], "-9.5"}}), sums);
}

}  // namespace
