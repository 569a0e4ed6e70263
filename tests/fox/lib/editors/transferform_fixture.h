#pragma once
// The book and online-banking accounts of the transfer form's tests: two own accounts at
// the test bank (the giro account with the bank's limits for transfers, SEPA transfers and
// standing orders, domestic and SEPA, the savings account without limits), own accounts the form must not
// offer, a partner with three bank accounts, and the bank directory entry of the test bank.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/text.h>
#include <widgora/comboedit.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/transaction.h>

#include <editors/ff_partneredit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_transferedit.h>

#include "user_actions.h"
#include "window_fixture.h"

namespace transfertest {

using Entries = std::vector<std::string>;

constexpr const char *kBankCode = "12030000";
constexpr const char *kBic = "TESTDEFFXXX";
constexpr const char *kGiroNumber = "1234567897";  // passes the test bank's check method 00
constexpr const char *kGiroIban = "DE50120300001234567897";
constexpr const char *kOwner = "Erika Muster";
// The partner's accounts.
constexpr const char *kMainIban = "DE89370400440532013000";
constexpr const char *kMainBic = "COBADEFFXXX";
constexpr const char *kViennaIban = "AT611904300234573201";

inline Entries entries(FXComboBox *combo) {
  Entries out;
  for (FXint i = 0; i < combo->getNumItems(); i++) out.push_back(combo->getItem(i).text());
  return out;
}

// Makes the statement a standing order paid monthly on the 15th.
inline void setMonthlyOn15th(BE_STATEMENT *st) {
  BE_RECURRENCE *r = BE_Recurrence_new();
  BE_Recurrence_SetPeriod(r, BE_Recurrence_Period_Months);
  BE_Recurrence_SetEvery(r, 1);
  BE_Recurrence_SetOn(r, 15);
  BE_Statement_SetRecurrence(st, r);
}

inline std::string fieldText(const FXTextField *field) { return field->getText().text(); }

// The limits a bank gives for one command of an account.
struct Limits {
  int command;
  int maxLines, maxLen, maxName;
  int allowChangePeriod = 1;
};

inline void offer(ZV_ACCOUNTSPEC *spec, const Limits &l) {
  zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
  ZV_TransactionLimits_SetMaxLinesPurpose(limits.get(), l.maxLines);
  ZV_TransactionLimits_SetMaxLenPurpose(limits.get(), l.maxLen);
  ZV_TransactionLimits_SetMaxLenRemoteName(limits.get(), l.maxName);
  const uint8_t cycleWeek[] = {1, 2}, cycleMonth[] = {1, 3}, dayWeek[] = {0}, dayMonth[] = {1, 15, 99};
  ZV_TransactionLimits_SetValuesCycleWeek(limits.get(), cycleWeek, 2);
  ZV_TransactionLimits_SetValuesCycleMonth(limits.get(), cycleMonth, 2);
  ZV_TransactionLimits_SetValuesExecutionDayWeek(limits.get(), dayWeek, 1);
  ZV_TransactionLimits_SetValuesExecutionDayMonth(limits.get(), dayMonth, 3);
  ZV_TransactionLimits_SetAllowChangePeriod(limits.get(), l.allowChangePeriod);
  ZV_AccountSpec_SetTransactionLimitsForCommand(spec, l.command, limits.get());
}

class TransferFormTest : public foxtest::OwnerWindowTest<> {
protected:
  TransferFormTest() : OwnerWindowTest("transfer", 900, 760, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    addCurrency("EUR");
    writeBankDirectory();
    giroId_ = addOwnAccount("Giro", kGiroNumber, kGiroIban, kBic, kOwner, 0,
                            {{ZV_Transaction_CommandSepaTransfer, 4, 35, 70},
                             {ZV_Transaction_CommandTransfer, 2, 27, 27},
                             {ZV_Transaction_CommandCreateStandingOrder, 2, 35, 27},
                             {ZV_Transaction_CommandSepaCreateStandingOrder, 4, 35, 70},
                             {ZV_Transaction_CommandModifyStandingOrder, 2, 35, 27, -1},
                             {ZV_Transaction_CommandSepaModifyStandingOrder, 4, 35, 70, -1}});
    savingsId_ = addOwnAccount("Savings", "1234567800", "DE78120300001234567800", nullptr, nullptr, 0, {});
    addOwnAccount("Closed", "1111111111", nullptr, kBic, kOwner, BE_BANKACCOUNT_FLAGS_INACTIVE, {});
    addBookAccount("Cash box", 0);      // no online access
    addBookAccount("Elsewhere", 9999);  // the banking library knows no such account
    partnerId_ = addPartner();
  }

  // The bank directory of the test bank: its name, place and check-digit method.
  void writeBankDirectory() {
    const std::string folder = home_.file("zentavo") + "/bankinfo";
    std::filesystem::create_directories(folder);
    testsupport::writeFile(folder + "/de.conf", std::string("bank {\n  bankId = \"") + kBankCode + "\"\n  bic = \"" +
                                                    kBic +
                                                    "\"\n  bankName = \"Testbank\"\n  location = \"Musterstadt\"\n"
                                                    "  checkMethod = \"00\"\n}\n");
  }

  // An own account of the book bound to a new account spec of the banking library.
  uint32_t addOwnAccount(const char *name, const char *number, const char *iban, const char *bic, const char *owner,
                         uint32_t flags, const std::vector<Limits> &limits) {
    zv::AccountSpecPtr spec(ZV_AccountSpec_new());
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), kBankCode);
    ZV_AccountSpec_SetAccountNumber(spec.get(), number);
    ZV_AccountSpec_SetIban(spec.get(), iban);
    ZV_AccountSpec_SetBic(spec.get(), kBic);
    ZV_AccountSpec_SetOwnerName(spec.get(), kOwner);
    for (const Limits &l : limits) offer(spec.get(), l);
    EXPECT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetCountry(ba.get(), "de");
    BE_BankAccount_SetBankName(ba.get(), "Testbank");
    BE_BankAccount_SetAccountName(ba.get(), name);
    BE_BankAccount_SetBankCode(ba.get(), kBankCode);
    BE_BankAccount_SetAccountNumber(ba.get(), number);
    BE_BankAccount_SetIban(ba.get(), iban);
    BE_BankAccount_SetBic(ba.get(), bic);
    BE_BankAccount_SetOwnerName(ba.get(), owner);
    BE_BankAccount_SetFlags(ba.get(), flags);
    BE_BankAccount_SetBankingId(ba.get(), ZV_AccountSpec_GetUniqueId(spec.get()));
    EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
    return BE_BankAccount_GetId(ba.get());
  }

  void addBookAccount(const char *name, uint32_t bankingId) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountName(ba.get(), name);
    BE_BankAccount_SetBankingId(ba.get(), bankingId);
    EXPECT_EQ(0, BE_Book_AddBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  }

  // "Garden Supplies" with the address "Garden Supplies Ltd" and four accounts: a German one
  // with bank code and account number only, a Swiss one whose bank code looks German, an
  // Austrian one with an IBAN but no BIC, and (the last) one with IBAN and BIC.
  uint32_t addPartner() {
    return addPartnerWith({.lastName = "Garden Supplies",
                           .addresses = {{.name = "Garden Supplies Ltd"}},
                           .bankAccounts = {
                               {.country = "de", .bankCode = kBankCode, .accountNumber = kGiroNumber},
                               {.country = "ch",
                                .accountName = "Zurich",
                                .bankName = "Example Bank Zurich",
                                .bankCode = "23000000",
                                .accountNumber = "123456"},
                               {.country = "at",
                                .accountName = "Vienna",
                                .bankName = "Example Bank Austria",
                                .bankCode = "19043",
                                .accountNumber = "00234573201",
                                .iban = kViennaIban},
                               {.country = "de",
                                .accountName = "Main",
                                .bankName = "Example Bank",
                                .bankCode = "37040044",
                                .accountNumber = "0532013000",
                                .iban = kMainIban,
                                .bic = kMainBic},
                           }});
  }

  // A new form of the job type in the window, shown (the form before it is destroyed).
  FF_TransferEdit *makeForm(int mode, int jobType, FXuint opts = 0) {
    delete form_;
    form_ = new FF_TransferEdit(foxtest::app(), mode, jobType, window_, opts | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    form_->create();
    guitest::showWindow(window_);
    return form_;
  }

  // Chooses the combo entry as the user does: the list opened by a click, the entry taken by
  // keys; the combo's command reaches the form.
  void choose(FXComboBox *combo, FXint index) {
    ASSERT_TRUE(usersteps::pick(combo, combo->getItem(index).text())) << index;
  }
  void chooseAccount(uint32_t accountId) {
    const Entries labels = entries(form_->getLocalAccountCombo());
    const std::string wanted = accountId == giroId_ ? "Testbank/Giro" : "Testbank/Savings";
    for (size_t i = 0; i < labels.size(); i++)
      if (labels[i] == wanted) return choose(form_->getLocalAccountCombo(), (FXint)i);
    ADD_FAILURE() << "no entry " << wanted;
  }
  // Types the partner's name into the partner field and takes it with Return.
  void choosePartner() {
    usersteps::retype(form_->getPartnerEdit(), "Garden Supplies");
    guitest::user::key(KEY_Return);
    EXPECT_EQ(partnerId_, form_->getPartnerEdit()->getPartnerId());
  }
  // Types text over the field's text, as a user does; with complete also Return, which
  // completes the field as leaving it does. Bytes that are no UTF-8 text, which no key
  // gives, are put in as a paste from another program leaves them.
  void typeInto(FXTextField *field, const char *value, bool complete = false) {
    if (!VELK_Text_IsXmlText(value, static_cast<uint32_t>(strlen(value)))) {
      field->setText(value);
      // not a user's step: no key types these bytes; the field's own message to the form
      form_->handle(field, FXSEL(SEL_CHANGED, field->getSelector()), (void *)field->getText().text());
      return;
    }
    usersteps::retype(field, value);
    if (complete) guitest::user::key(KEY_Return);
  }

  // A complete SEPA transfer from the giro account.
  be::StatementPtr sepaTransfer() {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), giroId_);
    BE_Statement_SetLocalName(st.get(), kOwner);
    BE_Statement_SetRemoteName(st.get(), "Home Rentals");
    BE_Statement_SetRemoteIban(st.get(), kMainIban);
    BE_Statement_SetRemoteBic(st.get(), kMainBic);
    BE_Statement_SetPurpose(st.get(), "Rent\nDecember");
    BE_Statement_SetEndToEndId(st.get(), "RENT-2026-12");
    BE_Statement_SetValue(st.get(), brindortest::value("750.00").get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetDate(st.get(), brindortest::date("20261215").get());
    return st;
  }

  uint32_t giroId_ = 0, savingsId_ = 0, partnerId_ = 0;
  FF_TransferEdit *form_ = nullptr;
};

}  // namespace transfertest
