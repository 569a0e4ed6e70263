// Own bank accounts brought up to date from the banking layer's account specs.
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/statements/be_bankaccount_update.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

using Banking = zv::BankingPtr;
using BankAccount = be::BankAccountPtr;

// Adds a banking layer to the book fixture, with its data in the same home directory. That is why
// it is set up after StmTest and shut down before it.
class BankAccountUpdateTest : public StmTest {
protected:
  void SetUp() override {
    StmTest::SetUp();
    banking_.reset(ZV_Banking_new("brindor-test", home_.file("zentavo").c_str(), 0));
    ASSERT_TRUE(banking_);
    ASSERT_EQ(0, ZV_Banking_Init(banking_.get()));
  }
  void TearDown() override {
    ZV_Banking_Fini(banking_.get());
    banking_.reset();
    StmTest::TearDown();
  }
  // Stores an account spec and returns its unique id, read after the add, for comparison with the
  // banking id of a bound account. Null fields stay unset.
  uint32_t addSpec(const char *bankCode, const char *number, const char *iban, const char *bic) {
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetBankCode(spec.get(), bankCode);
    ZV_AccountSpec_SetAccountNumber(spec.get(), number);
    ZV_AccountSpec_SetIban(spec.get(), iban);
    ZV_AccountSpec_SetBic(spec.get(), bic);
    EXPECT_EQ(0, ZV_Banking_AddAccountSpec(banking_.get(), spec.get()));
    return ZV_AccountSpec_GetUniqueId(spec.get());
  }
  BankAccount read(uint32_t id) {
    // Stays null if the read fails, which is recorded without ending the test. The returned holder
    // owns the account.
    BE_BANKACCOUNT *ba = nullptr;
    EXPECT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, id, &ba));
    return BankAccount(ba);
  }
  Banking banking_;
};

TEST_F(BankAccountUpdateTest, BindsAgreeingAccountsAndLeavesEmptyOnesAlone) {
  // An account with no bank data at all must not count as agreeing with a spec.
  const uint32_t empty = addBankAccount({nullptr, nullptr, nullptr});
  // The spec's number has two leading zeros, while the book holds 1234567; the bank code and IBAN
  // are the same.
  const uint32_t spec = addSpec(kFirstBank.bankCode, "001234567", kFirstBank.iban, "BICFIRST");
  addSpec("77777777", "1", "DE77", "BICOTHER");  // agrees with no account
  // Of three own accounts and two specs only one pair agrees, hence 1.
  EXPECT_EQ(1, BE_Book_UpdateBankAccounts(book_.get(), banking_.get()));
  // Read back from the book, so the checks see what was stored.
  BankAccount first = read(firstAccount_);
  EXPECT_EQ(spec, BE_BankAccount_GetBankingId(first.get()));
  EXPECT_STREQ("BICFIRST", BE_BankAccount_GetBic(first.get()));
  EXPECT_EQ(0u, BE_BankAccount_GetBankingId(read(empty).get()));
  // Bound now: found again by its banking id.
  EXPECT_EQ(1, BE_Book_UpdateBankAccounts(book_.get(), banking_.get()));
}

// An account kept with its German IBAN only binds to a spec that names it by bank code and
// account number.
TEST_F(BankAccountUpdateTest, GermanIbanAgreesWithBankCodeAndAccountNumber) {
  const uint32_t giro = addBankAccount({nullptr, nullptr, "DE89370400440532013000"});
  // The spec has no IBAN, so the account's own must be taken apart: after DE89 come eight digits
  // of bank code, 37040044, and ten of account number, 0532013000.
  const uint32_t spec = addSpec("37040044", "0532013000", nullptr, "BICGIRO");
  EXPECT_EQ(1, BE_Book_UpdateBankAccounts(book_.get(), banking_.get()));
  EXPECT_EQ(spec, BE_BankAccount_GetBankingId(read(giro).get()));
}

// Each call lacks just one argument, and the result is 0 accounts rather than an error code.
TEST_F(BankAccountUpdateTest, NullArgumentsDoNothing) {
  EXPECT_EQ(0, BE_Book_UpdateBankAccounts(nullptr, banking_.get()));
  EXPECT_EQ(0, BE_Book_UpdateBankAccounts(book_.get(), nullptr));
}

}  // namespace
}  // namespace stmtest
