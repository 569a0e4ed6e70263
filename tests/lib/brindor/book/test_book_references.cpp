// What a record refers to must still be in the book when the record is stored: another program
// may have deleted it since the writer read it (a currency deleted while an account in it is
// being added). The store fails in words and the book stays sound.
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_tax.h>
#include <velkano/error.h>

#include "book_test_support.h"

namespace booktest {
namespace {

// Reads the record of the table type and id through the handle and deletes it → the delete's code.
template <typename R>
int readAndDelete(BE_BOOK *book, int tableType, uint32_t id, int (*read)(BE_BOOK *, int, uint32_t, R **),
                  int (*remove)(BE_BOOK *, int, R *, int), void (*release)(R *)) {
  R *record = nullptr;
  EXPECT_EQ(0, read(book, tableType, id, &record));
  const int rv = remove(book, tableType, record, 1);
  release(record);
  return rv;
}

class References : public FullBookTest {
protected:
  uint32_t addCommodity(const char *code) {
    be::CommodityPtr c = brindortest::newCurrency(code);
    EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    return BE_Commodity_GetId(c.get());
  }
  int accountCount() {
    be::AccountListPtr accounts(BE_Account_List_new());
    BE_Book_ReadAccountList(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
    return static_cast<int>(BE_Account_List_GetCount(accounts.get()));
  }
  // The store of a new account the dialog filled in → its code; the book stays sound.
  int storeNewAccount(BE_ACCOUNT *account) {
    const int before = accountCount();
    const int rv = BE_Book_ReplaceAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, account, nullptr, 1);
    if (rv < 0) EXPECT_EQ(before, accountCount());
    Buffer report(VELK_Buffer_new(nullptr, 256, 0, 1));
    EXPECT_EQ(0, BE_Book_CheckRecords(book_.get(), report.get())) << VELK_Buffer_GetStart(report.get());
    return rv;
  }
  void reopen() {
    book_ = newBook("dir://", "book");
    ASSERT_EQ(0, BE_Book_Open(book_.get(), BE_BOOK_FLAGS_READWRITE));
    ASSERT_EQ(0, BE_Book_OpenTables(book_.get(), BE_BOOK_FLAGS_READWRITE));
  }
};

// Another program (a process of its own) deletes the currency, unused, while this one's Add
// Account dialog holds it.
TEST_F(References, ACurrencyDeletedByAnotherProgramUnderAnOpenAccountAddFailsTheStore) {
  const uint32_t chf = addCommodity("CHF");
  Account account(BE_Account_new());
  BE_Account_SetName(account.get(), "ChfAcc2");
  BE_Account_SetPrimaryCommodityId(account.get(), chf);
  // Database connections never cross a fork: this program's book is closed meanwhile.
  book_.reset();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    reopen();
    _exit(readAndDelete(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, chf, BE_Book_ReadCommodity,
                        BE_Book_DeleteCommodity, BE_Commodity_free) == 0
              ? 0
              : 4);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  reopen();
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, storeNewAccount(account.get()));
  EXPECT_EQ(0u, BE_Account_GetId(account.get()));
}

// Each reference of an account, its referred record deleted by another handle before the store.
TEST_F(References, AnAccountReferringToADeletedRecordIsNotStored) {
  const struct {
    const char *name;
    std::function<uint32_t()> add;                       // the referred record → its id
    std::function<void(BE_ACCOUNT *, uint32_t)> refer;   // the account's reference to it
    std::function<int(BE_BOOK *, uint32_t)> remove;      // deletes it through another handle
  } cases[] = {
      {"currency", [&] { return addCommodity("CHF"); }, BE_Account_SetPrimaryCommodityId,
       [](BE_BOOK *other, uint32_t id) {
         return readAndDelete(other, BE_BOOK_TABLE_TYPE_COMMODITY, id, BE_Book_ReadCommodity, BE_Book_DeleteCommodity,
                              BE_Commodity_free);
       }},
      {"parent", [&] { return addAccount("Parent"); }, BE_Account_SetParentId,
       [](BE_BOOK *other, uint32_t id) {
         return readAndDelete(other, BE_BOOK_TABLE_TYPE_ACCOUNT, id, BE_Book_ReadAccount, BE_Book_DeleteAccount,
                              BE_Account_free);
       }},
      {"partner",
       [&] {
         Partner p(BE_Partner_new());
         BE_Partner_SetLastName(p.get(), "Meier");
         EXPECT_EQ(0, BE_Book_AddPartner(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, p.get(), 1));
         return BE_Partner_GetId(p.get());
       },
       BE_Account_SetPartnerId,
       [](BE_BOOK *other, uint32_t id) {
         return readAndDelete(other, BE_BOOK_TABLE_TYPE_PARTNER, id, BE_Book_ReadPartner, BE_Book_DeletePartner,
                              BE_Partner_free);
       }},
      {"tax",
       [&] {
         be::TaxPtr t(BE_Tax_new());
         BE_Tax_SetName(t.get(), "VAT");
         EXPECT_EQ(0, BE_Book_AddTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, t.get(), 1));
         return BE_Tax_GetId(t.get());
       },
       BE_Account_SetTaxId,
       [](BE_BOOK *other, uint32_t id) {
         return readAndDelete(other, BE_BOOK_TABLE_TYPE_TAX, id, BE_Book_ReadTax, BE_Book_DeleteTax, BE_Tax_free);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t id = c.add();
    Account account(BE_Account_new());
    BE_Account_SetName(account.get(), "New");
    c.refer(account.get(), id);
    Book other = otherProgram();
    ASSERT_EQ(0, c.remove(other.get(), id));
    other.reset();
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, storeNewAccount(account.get()));
    // The same store with the reference still there is stored.
    c.refer(account.get(), c.add());
    EXPECT_EQ(0, storeNewAccount(account.get()));
  }
}

}  // namespace
}  // namespace booktest
