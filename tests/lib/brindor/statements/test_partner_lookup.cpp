// Partners of statements: search by bank data and name, new partners in the automatic
// group, and the assignment over a list that skips statements without counterpart.
#include <functional>

#include <engine/lib/book/be_address.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/business/be_partner_lookup.h>
#include <velkano/error.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

class PartnerTest : public StmTest {
protected:
  // A stored statement with the counterpart's name and bank data (NULL: none).
  BE_STATEMENT *addStatement(BE_STATEMENT_LIST *list, const char *name, const char *bankCode,
                             const char *accountNumber, const char *iban = nullptr) {
    Statement st(BE_Statement_new());
    Date d = date("20260301");
    BE_Statement_SetDate(st.get(), d.get());
    Value v = value("-1");
    BE_Statement_SetValue(st.get(), v.get());
    BE_Statement_SetRemoteName(st.get(), name);
    BE_Statement_SetRemoteBankCode(st.get(), bankCode);
    BE_Statement_SetRemoteAccountNumber(st.get(), accountNumber);
    BE_Statement_SetRemoteIban(st.get(), iban);
    BE_Statement_SetBankAccountId(st.get(), firstAccount_);
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
    BE_STATEMENT *raw = st.get();
    BE_Statement_List_Add(st.release(), list);
    return raw;
  }

  // A partner "Plumber" stored as the lookup makes it for a statement without bank data;
  // partners receives the book's partner list, read afterwards.
  void storePlumber(BE_STATEMENT_LIST *list, BE_PARTNER_LIST *partners) {
    BE_PARTNER *stored = nullptr;
    ASSERT_EQ(0, BE_StatementImport_GetPartnerForStatementSimple(
                     book_.get(), nullptr, 8, addStatement(list, "Plumber", nullptr, nullptr), &stored, 1));
    Partner newcomer(stored);
    ASSERT_EQ(0, BE_Book_ApplyPartner(book_.get(), newcomer.get(), nullptr, 1));
    ASSERT_EQ(0, BE_Book_ReadPartnerList(book_.get(), BE_BOOK_TABLE_TYPE_PARTNER, partners));
  }
};

TEST_F(PartnerTest, AssignmentSkipsStatementsWithoutCounterpart) {
  StatementList list(BE_Statement_List_new());
  BE_STATEMENT *fee = addStatement(list.get(), nullptr, nullptr, nullptr);
  BE_STATEMENT *first = addStatement(list.get(), "Plumber Ltd", "10010010", "0042");
  BE_STATEMENT *second = addStatement(list.get(), "Plumber", "10010010", "42");  // same bank data
  BE_STATEMENT *byName = addStatement(list.get(), "plumber ltd", nullptr, nullptr);
  ASSERT_EQ(0, BE_StatementImport_AssignPartnersToStatements(book_.get(), nullptr,
                                                             BE_BOOK_TABLE_TYPE_BANKSTATEMENT, list.get(), 1));
  EXPECT_EQ(0u, BE_Statement_GetPartnerId(fee));
  ASSERT_NE(0u, BE_Statement_GetPartnerId(first));
  EXPECT_EQ(BE_Statement_GetPartnerId(first), BE_Statement_GetPartnerId(second));
  EXPECT_EQ(BE_Statement_GetPartnerId(first), BE_Statement_GetPartnerId(byName));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_PARTNER));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_PARTNERGROUP));
  // The partner id was written back to the book.
  auto stored = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  EXPECT_EQ(BE_Statement_GetPartnerId(first), BE_Statement_GetPartnerId(stored[1].get()));
}

// The list is read before the assignment's edit: what another program stored in a statement
// since stays, and one it gave a partner since keeps that partner.
TEST_F(PartnerTest, AssignmentWritesOnlyThePartnerOntoTheStoredStatement) {
  StatementList list(BE_Statement_List_new());
  BE_STATEMENT *changed = addStatement(list.get(), "Plumber Ltd", "10010010", "0042");
  BE_STATEMENT *taken = addStatement(list.get(), "Baker", "20020020", "0007");
  auto storeMeanwhile = [&](const BE_STATEMENT *listed, const std::function<void(BE_STATEMENT *)> &change) {
    BE_STATEMENT *raw = nullptr;
    ASSERT_EQ(0,
              BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, BE_Statement_GetId(listed), &raw));
    Statement stored(raw);
    change(stored.get());
    ASSERT_EQ(0, BE_Book_WriteStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, stored.get(), 1));
  };
  storeMeanwhile(changed, [](BE_STATEMENT *st) { BE_Statement_SetPurpose(st, "Changed meanwhile"); });
  storeMeanwhile(taken, [](BE_STATEMENT *st) { BE_Statement_SetPartnerId(st, 4711); });

  ASSERT_EQ(0, BE_StatementImport_AssignPartnersToStatements(book_.get(), nullptr, BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
                                                             list.get(), 1));
  auto stored = statements(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_EQ(2u, stored.size());
  ASSERT_NE(0u, BE_Statement_GetPartnerId(changed));
  EXPECT_EQ(BE_Statement_GetPartnerId(changed), BE_Statement_GetPartnerId(stored[0].get()));
  EXPECT_STREQ("Changed meanwhile", BE_Statement_GetPurpose(stored[0].get()));
  EXPECT_EQ(4711u, BE_Statement_GetPartnerId(stored[1].get()));
}

TEST_F(PartnerTest, SearchOrderIsBankDataThenIbanThenName) {
  be::PartnerListPtr partners(BE_Partner_List_new());
  auto addPartner = [&](const char *name, const char *bankCode, const char *number, const char *iban) {
    BE_PARTNER *p = BE_Partner_new();
    BE_Partner_SetLastName(p, name);
    BE_Partner_SetBankAccountList(p, BE_BankAccount_List_new());
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetBankCode(ba, bankCode);
    BE_BankAccount_SetAccountNumber(ba, number);
    BE_BankAccount_SetIban(ba, iban);
    BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(p));
    BE_Partner_List_Add(p, partners.get());
    return p;
  };
  BE_PARTNER *byIban = addPartner("Alpha", nullptr, "1", "DE99");
  BE_PARTNER *byBank = addPartner("Beta", "0020", "0001", nullptr);
  StatementList list(BE_Statement_List_new());
  BE_PARTNER *found = nullptr;
  EXPECT_EQ(1, BE_StatementImport_FindPartnerForStatement(addStatement(list.get(), "Alpha", "20", "1", "de99"),
                                                          partners.get(), &found));
  EXPECT_EQ(byBank, found);
  EXPECT_EQ(2, BE_StatementImport_FindPartnerForStatement(addStatement(list.get(), "x", "30", "1", "DE99"),
                                                          partners.get(), &found));
  EXPECT_EQ(byIban, found);
  EXPECT_EQ(3, BE_StatementImport_FindPartnerForStatement(addStatement(list.get(), "BETA", nullptr, nullptr),
                                                          partners.get(), &found));
  EXPECT_EQ(byBank, found);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, BE_StatementImport_FindPartnerForStatement(addStatement(list.get(), nullptr, nullptr, "1"),
                                                            partners.get(), &found));
}

// A partner found in the list stays there, with its change still marked, when storing the
// change fails; the failed edit leaves the book as it was.
TEST_F(PartnerTest, FailedStoreKeepsAFoundPartnerInTheList) {
  StatementList list(BE_Statement_List_new());
  be::PartnerListPtr partners(BE_Partner_List_new());
  ASSERT_NO_FATAL_FAILURE(storePlumber(list.get(), partners.get()));
  be::GroupTreePtr groups(BE_Group_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadGroupTree(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, groups.get()));
  BE_PARTNER *plumber = BE_Partner_List_First(partners.get());
  ASSERT_NE(nullptr, plumber);

  // The found partner's new bank account is the write that fails.
  refuseWrites(BE_BOOK_TABLE_TYPE_BANKACCOUNT, "INSERT");
  // Found by name; its new bank account makes it changed.
  BE_PARTNER *out = nullptr;
  EXPECT_LT(BE_StatementImport_GetPartnerForStatement(book_.get(), nullptr,
                                                      addStatement(list.get(), "plumber", "10010010", "42"),
                                                      nullptr, groups.get(), partners.get(), &out, 1),
            0);
  EXPECT_EQ(nullptr, out);
  ASSERT_EQ(1u, BE_Partner_List_GetCount(partners.get()));
  EXPECT_EQ(plumber, BE_Partner_List_First(partners.get()));
  EXPECT_STREQ("Plumber", BE_Partner_GetLastName(plumber));
  EXPECT_EQ(2, count(BE_BOOK_TABLE_TYPE_BANKACCOUNT));  // only the two own accounts
}

// Two programs: a partner list read before another program added an address to the partner;
// the lookup that adds the statement's bank account to the partner keeps that address.
TEST_F(PartnerTest, AFoundPartnerFromAStaleListKeepsWhatAnotherProgramAddedSince) {
  StatementList list(BE_Statement_List_new());
  be::PartnerListPtr partners(BE_Partner_List_new());
  ASSERT_NO_FATAL_FAILURE(storePlumber(list.get(), partners.get()));
  for (BE_PARTNER *p = BE_Partner_List_First(partners.get()); p; p = BE_Partner_List_Next(p))
    ASSERT_EQ(0, BE_Book_ReadPartnerSubObjects(book_.get(), p));
  be::GroupTreePtr groups(BE_Group_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadGroupTree(book_.get(), BE_BOOK_TABLE_TYPE_PARTNERGROUP, groups.get()));

  // The other program adds an address.
  be::AddressPtr address(BE_Address_new());
  BE_Address_SetOwnerType(address.get(), BE_BOOK_TABLE_TYPE_PARTNER);
  BE_Address_SetOwnerId(address.get(), BE_Partner_GetId(BE_Partner_List_First(partners.get())));
  ASSERT_EQ(0, BE_Book_AddAddress(book_.get(), BE_BOOK_TABLE_TYPE_ADDRESS, address.get(), 1));

  BE_PARTNER *out = nullptr;
  ASSERT_LE(0, BE_StatementImport_GetPartnerForStatement(book_.get(), nullptr,
                                                         addStatement(list.get(), "plumber", "10010010", "42"),
                                                         nullptr, groups.get(), partners.get(), &out, 1));
  EXPECT_EQ(1, count(BE_BOOK_TABLE_TYPE_ADDRESS));
  EXPECT_EQ(3, count(BE_BOOK_TABLE_TYPE_BANKACCOUNT));  // the two own accounts and the partner's
}

TEST_F(PartnerTest, SimpleLookupWithoutCounterpartGivesNoData) {
  StatementList list(BE_Statement_List_new());
  BE_PARTNER *partner = nullptr;
  EXPECT_EQ(VELK_ERROR_NO_DATA, BE_StatementImport_GetPartnerForStatementSimple(
                     book_.get(), nullptr, 8, addStatement(list.get(), nullptr, nullptr, nullptr), &partner, 1));
  ASSERT_EQ(0, BE_StatementImport_GetPartnerForStatementSimple(
                   book_.get(), nullptr, 8, addStatement(list.get(), "Newcomer", nullptr, nullptr), &partner, 1));
  Partner owned(partner);
  EXPECT_STREQ("Newcomer", BE_Partner_GetLastName(partner));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_PARTNER));
}

}  // namespace
}  // namespace stmtest
