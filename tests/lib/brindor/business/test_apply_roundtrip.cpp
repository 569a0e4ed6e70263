// A partner with its addresses, bank accounts and rule, and a job with its items, stored in
// one step and read back equal.
#include <engine/lib/book/be_book_apply.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>

#include "business_book_support.h"

using namespace biztest;

namespace {

// The configuration-tree text of a record: every stored field, nothing of memory.
template <typename Record>
std::string dbText(const Record *record, int (*toDb)(const Record *, VELK_DB_NODE *)) {
  // The checks here are EXPECT because ASSERT returns without a value and does not compile in a
  // function that returns a string. Both toDb and the writer must report 0 for the text to count.
  DbNode group(VELK_DB_Group_new("record"));
  EXPECT_EQ(0, toDb(record, group.get()));
  Buffer buffer = newBuffer();
  EXPECT_EQ(0, VELK_DB_WriteToBuffer(group.get(), buffer.get(), 0));
  // Two records that both wrote nothing would compare equal. Requiring "id" somewhere in the text
  // rules out that empty match.
  EXPECT_NE(std::string::npos, text(buffer.get()).find("id"));
  return text(buffer.get());
}

// The texts of every record of a list, in order.
template <typename Record, typename List>
std::vector<std::string> dbTexts(const List *list, Record *(*first)(const List *),
                                 Record *(*next)(const Record *),
                                 int (*toDb)(const Record *, VELK_DB_NODE *)) {
  // A null list gives the same empty result as a list without records, so comparing two results
  // does not tell those apart. Order is kept and matters: the same records in another sequence
  // compare as different.
  std::vector<std::string> texts;
  for (const Record *r = list ? first(list) : nullptr; r; r = next(r)) texts.push_back(dbText(r, toDb));
  return texts;
}

std::vector<std::string> addressTexts(const BE_PARTNER *p) {
  return dbTexts(BE_Partner_GetAddressList(p), &BE_Address_List_First, &BE_Address_List_Next,
                 &BE_Address_toDb);
}
std::vector<std::string> bankAccountTexts(const BE_PARTNER *p) {
  return dbTexts(BE_Partner_GetBankAccountList(p), &BE_BankAccount_List_First,
                 &BE_BankAccount_List_Next, &BE_BankAccount_toDb);
}
std::vector<std::string> ruleTexts(const BE_PARTNER *p) {
  return dbTexts(BE_Partner_GetRules(p), &BE_Rule_List_First, &BE_Rule_List_Next, &BE_Rule_toDb);
}
std::vector<std::string> itemTexts(const BE_JOB *j) {
  return dbTexts(BE_Job_GetItems(j), &BE_Item_List_First, &BE_Item_List_Next, &BE_Item_toDb);
}

class ApplyRoundTrip : public BookTest {
protected:
  // The engine has to run before a book can be created, so the base set-up comes first. The tables
  // cover both tests: partners with their three kinds of sub-records, and jobs with their items.
  void SetUp() override {
    BookTest::SetUp();
    createBook({BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_ADDRESS,
                BE_BOOK_TABLE_TYPE_PARTNER, BE_BOOK_TABLE_TYPE_PARTNERRULE,
                BE_BOOK_TABLE_TYPE_JOB, BE_BOOK_TABLE_TYPE_ITEM});
  }

  // Returns a plain pointer that the caller owns until it adds the address to a list. No id or
  // owner is set here, since storing the partner has to supply both.
  static BE_ADDRESS *newAddress(const char *name, const char *city, uint32_t flags) {
    BE_ADDRESS *a = BE_Address_new();
    BE_Address_SetName(a, name);
    BE_Address_SetStreetNum(a, "Hauptstr. 1");
    BE_Address_SetZipCode(a, "12345");
    BE_Address_SetCity(a, city);
    BE_Address_SetCountry(a, "DE");
    BE_Address_SetEmail(a, "hans@example.org");
    BE_Address_SetAux4(a, "spare");
    BE_Address_SetFlags(a, flags);
    return a;
  }
  static BE_BANKACCOUNT *newBankAccount(const char *iban, const char *bankName) {
    BE_BANKACCOUNT *b = BE_BankAccount_new();
    BE_BankAccount_SetIban(b, iban);
    BE_BankAccount_SetBic(b, "TESTDEFFXXX");
    BE_BankAccount_SetBankName(b, bankName);
    BE_BankAccount_SetAccountName(b, "Hans Meier");
    return b;
  }

  // Two addresses and two bank accounts, each pair with differing contents, let the later
  // comparison notice a lost, doubled or reordered entry. The id is left unset for the book to
  // assign.
  Partner newPartner() {
    Partner p(BE_Partner_new());
    BE_Partner_SetTitle(p.get(), "Dr.");
    BE_Partner_SetLastName(p.get(), "Meier");
    BE_Partner_SetFirstName(p.get(), "Hans");
    BE_Partner_SetNote(p.get(), "pays on time");
    BE_Partner_SetPayableAccountId(p.get(), 20);
    BE_Partner_SetReceivableAccountId(p.get(), 10);
    BE_Partner_SetGroupId(p.get(), 3);
    BE_Partner_SetCommodityId(p.get(), 1);
    BE_Partner_SetFlags(p.get(), BE_PARTNER_FLAGS_CUSTOMER | BE_PARTNER_FLAGS_VENDOR);
    // The list takes over the address, so nothing here frees it. The same holds for the bank
    // accounts and the rule below.
    BE_Address_List_Add(newAddress("Hans Meier", "Berlin", BE_ADDRESS_FLAGS_BILLING),
                        BE_Partner_GetAddressList(p.get()));
    BE_Address_List_Add(newAddress("Meier GmbH", "Hamburg", BE_ADDRESS_FLAGS_DELIVERY),
                        BE_Partner_GetAddressList(p.get()));
    BE_BankAccount_List_Add(newBankAccount("DE02120300000000202051", "First Bank"),
                            BE_Partner_GetBankAccountList(p.get()));
    BE_BankAccount_List_Add(newBankAccount("DE89370400440532013000", "Second Bank"),
                            BE_Partner_GetBankAccountList(p.get()));
    BE_RULE *rule = BE_Rule_new();
    // The tabs and the line break are part of the value and have to survive being written to the
    // book and read back.
    BE_Rule_SetExpression(rule, "purpose\t?contains\tMeier\n");
    BE_Rule_SetAction(rule, "assign");
    BE_Rule_SetArguments(rule, "account=7");
    BE_Rule_List_Add(rule, BE_Partner_GetRules(p.get()));
    return p;
  }

  Partner readPartner(uint32_t id) { return readPartnerWithSubObjects(book(), id); }

  // The partner's own text is compared apart from its three lists. Each list is compared as a
  // whole, so a difference in count, order or content of its records fails the check.
  void expectSamePartner(const BE_PARTNER *stored, const BE_PARTNER *read) {
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(dbText(stored, &BE_Partner_toDb), dbText(read, &BE_Partner_toDb));
    EXPECT_EQ(addressTexts(stored), addressTexts(read));
    EXPECT_EQ(bankAccountTexts(stored), bankAccountTexts(read));
    EXPECT_EQ(ruleTexts(stored), ruleTexts(read));
  }
};

TEST_F(ApplyRoundTrip, PartnerWithAddressesBankAccountsAndRule) {
  Partner partner = newPartner();
  // The null stands where a former version would go, so everything counts as new. The call writes
  // the assigned ids into the partner passed in, which is why that same object can be compared
  // with the one read back.
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), partner.get(), nullptr, 1));
  const uint32_t id = BE_Partner_GetId(partner.get());
  ASSERT_NE(0u, id);
  // Storing also has to link each address to its partner in memory, by owner type and owner id,
  // not only in the book.
  for (const BE_ADDRESS *a = BE_Partner_GetFirstAddress(partner.get()); a; a = BE_Address_List_Next(a)) {
    EXPECT_NE(0u, BE_Address_GetId(a));
    EXPECT_EQ(BE_BOOK_TABLE_TYPE_PARTNER, BE_Address_GetOwnerType(a));
    EXPECT_EQ(id, BE_Address_GetOwnerId(a));
  }

  Partner read = readPartner(id);
  expectSamePartner(partner.get(), read.get());
  // Fixed counts back up the comparison above, which would also hold if both sides had lost the
  // same records.
  EXPECT_EQ(2u, addressTexts(read.get()).size());
  EXPECT_EQ(2u, bankAccountTexts(read.get()).size());
  EXPECT_EQ(1u, ruleTexts(read.get()).size());

  // A new version without the first address deletes it from the book.
  Partner edited(BE_Partner_dup(read.get()));
  // The address is unlinked before it is freed, as the list would otherwise keep a pointer to
  // released memory. The change is made on a duplicate, so the version read earlier still has both
  // addresses and can serve as the former state.
  BE_ADDRESS *dropped = BE_Partner_GetFirstAddress(edited.get());
  BE_Address_List_Del(dropped);
  BE_Address_free(dropped);
  BE_Partner_SetNote(edited.get(), "moved");
  // Passing the former version lets the call see which address is gone. It had two and the new one
  // has a single address, so a fresh read must find just one.
  ASSERT_EQ(0, BE_Book_ApplyPartner(book(), edited.get(), read.get(), 1));
  Partner reread = readPartner(id);
  expectSamePartner(edited.get(), reread.get());
  EXPECT_EQ(1u, addressTexts(reread.get()).size());
}

TEST_F(ApplyRoundTrip, JobWithItems) {
  Job job(BE_Job_new());
  BE_Job_SetType(job.get(), BE_Job_Type_Invoice);
  // The book holds no task or partner with these ids. They are stored as plain numbers, and the
  // job is still expected to apply.
  BE_Job_SetTaskId(job.get(), 4);
  BE_Job_SetPartnerId(job.get(), 9);
  BE_Job_SetCode(job.get(), "RE-FGCTSLQL");
  BE_Job_SetAddressName(job.get(), "Hans Meier");
  BE_Job_SetAccountIban(job.get(), "DE02120300000000202051");
  BE_Job_SetPriority(job.get(), BE_Job_Priority_High);
  BE_Job_SetFlags(job.get(), BE_JOB_FLAGS_PRINTED);
  Date entered(VELK_Date_fromString("20260301"));
  Date due(VELK_Date_fromString("20260315"));
  BE_Job_SetEnterDate(job.get(), entered.get());
  BE_Job_SetDueDate(job.get(), due.get());
  // The second line has no tax sum, so an absent value has to come back absent for the item texts
  // to match. The lines differ in commodity, 2 and then 1, so the job's commodity checked below
  // shows which line it was taken from.
  const struct {
    const char *code, *quantity, *price, *taxSum;
    uint32_t commodity;
  } lines[] = {{"A-100", "2.5", "100.10", "19.019", 2}, {"B-7", "1", "50", nullptr, 1}};
  for (const auto &l : lines) {
    // The empty first argument leaves price and tax sum absent on the buy side. Only the sell side
    // carries amounts, with tax id 1.
    BE_ITEM *item = newItem({}, {1, l.price, l.taxSum});
    BE_Item_SetCode(item, l.code);
    BE_Item_SetName(item, "Thing");
    BE_Item_SetUnits(item, BE_Item_Units_Hours);
    Value q = value(l.quantity);
    BE_Item_SetValue(item, q.get());
    BE_Item_SetCommodityId(item, l.commodity);
    BE_Item_SetSellAccountId(item, 30);
    // The job takes over the item, so it is not freed here.
    BE_Job_AddItem(job.get(), item);
  }

  ASSERT_EQ(0, BE_Book_ApplyJob(book(), job.get(), nullptr, 1));
  const uint32_t id = BE_Job_GetId(job.get());
  ASSERT_NE(0u, id);
  EXPECT_EQ(2u, BE_Job_GetCommodityId(job.get()));  // the first item's

  // The job arrives through an out pointer and goes straight into a holder. Its items are fetched
  // by a separate call, which has to come before the item lists are compared.
  BE_JOB *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadJob(book(), BE_BOOK_TABLE_TYPE_JOB, id, &raw));
  Job read(raw);
  ASSERT_EQ(0, BE_Book_ReadJobSubObjects(book(), read.get(), 0));
  EXPECT_EQ(dbText(job.get(), &BE_Job_toDb), dbText(read.get(), &BE_Job_toDb));
  EXPECT_EQ(itemTexts(job.get()), itemTexts(read.get()));
  ASSERT_EQ(2u, itemTexts(read.get()).size());
  for (const BE_ITEM *i = BE_Job_GetFirstItem(read.get()); i; i = BE_Item_List_Next(i))
    EXPECT_EQ(id, BE_Item_GetJobId(i));
  // 100.10 + 19.019 + 50 = 169.119. The quantity of 2.5 is not multiplied in, so a price here
  // covers its whole line. The comparison is exact, so rounding the sum to cents would fail.
  EXPECT_TRUE(equals(BE_Job_GetTotalSum(read.get()), "169.119"));
}

}  // namespace
