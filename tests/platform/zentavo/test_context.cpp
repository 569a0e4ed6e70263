// Import/export contexts: account infos, filing of transactions, balances, stored form.
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// Type 0 leaves the kind open, and filing turns it into a statement, 128. The amount is a
// temporary that ends with its line, so the later checks rely on the setter copying it. The tests
// hand the transaction to a context or an account info and do not free it.
ZV_TRANSACTION *statement(const char *bankCode, const char *accountNumber, const char *amount,
                          int type = 0) {
  ZV_TRANSACTION *t = ZV_Transaction_new();
  ZV_Transaction_SetLocalBankCode(t, bankCode);
  ZV_Transaction_SetLocalAccountNumber(t, accountNumber);
  ZV_Transaction_SetValue(t, value(amount, "EUR").get());
  ZV_Transaction_SetType(t, type);
  return t;
}

}  // namespace

TEST(Context, GetOrAddAccountInfoMatchesOnIdentifyingKeys) {
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  // An id of 0 and null strings mean that the key is not given. Here bank code and account number
  // identify the account together.
  ZV_IMEXPORTER_ACCOUNTINFO *a = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, "100", "1", 0);
  ZV_IMEXPORTER_ACCOUNTINFO *b = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, "100", "2", 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, "100", "1", 0), a);
  // The IBAN is added afterwards, so the lookups below also show that matching uses the current
  // fields of the info, not those it was created with. Case does not matter.
  ZV_ImExporterAccountInfo_SetIban(a, "DE89370400440532013000");
  // The IBAN alone finds it; a different IBAN with the same number does not.
  EXPECT_EQ(ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, "de89370400440532013000", nullptr, nullptr, 0), a);
  EXPECT_NE(ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, "GB82WEST12345698765432", "100", "1", 0), a);
  // A bank code alone identifies no account; no key at all finds only a keyless info.
  ZV_IMEXPORTER_ACCOUNTINFO *byCode = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, "100", nullptr, 0);
  EXPECT_NE(byCode, a);
  ZV_IMEXPORTER_ACCOUNTINFO *none = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, nullptr, nullptr, 0);
  // Empty strings count as keys not given, just like null, so the keyless info is found again.
  EXPECT_EQ(ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, "", "", "", 0), none);
  // The five are accounts 1 and 2, the one with the other IBAN, the one with only a bank code and
  // the keyless one. The repeated lookups added nothing.
  EXPECT_EQ(ZV_ImExporterContext_GetAccountInfoCount(ctx.get()), 5u);
}

TEST(Context, AddTransactionFilesUnderLocalAccountAsStatement) {
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 0, nullptr, "100", "1", 0);
  // The order matters for the checks below: the transaction of type 256 and the one for account 2
  // lie between the two statements of account 1.
  ZV_ImExporterContext_AddTransaction(ctx.get(), statement("100", "1", "-1"));
  ZV_ImExporterContext_AddTransaction(ctx.get(), statement("100", "1", "5", 256));
  ZV_ImExporterContext_AddTransaction(ctx.get(), statement("100", "2", "7"));
  ZV_ImExporterContext_AddTransaction(ctx.get(), statement("100", "1", "-3"));
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), info);
  // The statements were given type 0 and are counted as 128, while the explicit 256 was kept.
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(info, 128, 0), 2);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(info, 256, 0), 1);
  ZV_TRANSACTION *first = ZV_ImExporterAccountInfo_GetFirstTransaction(info, 128, 0);
  EXPECT_EQ(text(ZV_Transaction_GetValue(first)), "-1");
  // The search goes on from the given transaction and passes over the 256 between them, so -3
  // follows -1 in the order of filing.
  EXPECT_EQ(text(ZV_Transaction_GetValue(ZV_Transaction_List_FindNextByType(first, 128, 0))), "-3");
  // No info existed for account 2, so filing its transaction created one behind the first.
  ZV_IMEXPORTER_ACCOUNTINFO *other = ZV_ImExporterAccountInfo_List_Next(info);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(other), "2");
  EXPECT_EQ(ZV_ImExporterAccountInfo_List_Next(other), nullptr);
}

TEST(Context, LatestBalanceByTypeAndDate) {
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  // The id alone is enough to identify an account, so all the other keys can stay empty.
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 7, nullptr, nullptr, nullptr, 0);
  ZV_BALANCE_LIST *list = ZV_ImExporterAccountInfo_GetBalanceList(info);
  EXPECT_EQ(ZV_Balance_List_GetLatestByType(list, 2), nullptr);
  // A balance without a date does not win over dated ones of its type.
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(2, nullptr, value("1").get()));
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(2, date("20240305").get(), value("2").get()));
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(2, date("20240301").get(), value("3").get()));
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(1, date("20240101").get(), value("4").get()));
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(2, date("20240305").get(), value("5").get()));
  // Of type 2, the values 2 and 5 share the latest date, 20240305, and the one added later wins.
  // The 3 came after the 2 but has an earlier date, so the order of adding decides only between
  // equal dates.
  EXPECT_EQ(text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(list, 2))), "5");
  EXPECT_EQ(text(ZV_Balance_GetDate(ZV_Balance_List_GetLatestByType(list, 1))), "20240101");
}

TEST(Context, StoredFormReadsBackTheSameContext) {
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  // The id is above 2147483647, so it would not survive being stored as a signed 32-bit number.
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(ctx.get(), 3000000000u, "DE89370400440532013000", "37040044", "532013000", 1);
  // Quotes and a line break would end a value early in the text form if they were not escaped.
  ZV_ImExporterAccountInfo_SetOwnerName(info, "Erika \"E\" Muster\nSecond line");
  ZV_ImExporterAccountInfo_SetBankName(info, "Testbank");
  // One third has no finite decimal form, so the value must be kept as a fraction to read back
  // unchanged.
  ZV_TRANSACTION *t = statement("37040044", "532013000", "-1/3");
  ZV_Transaction_SetPurpose(t, "line 1\nline 2");
  ZV_Transaction_SetDate(t, date("20240102").get());
  ZV_ImExporterAccountInfo_AddTransaction(info, t);
  // Filing directly into an info ignores the transaction's own account: "x" and "y" do not match
  // this info, yet the transaction is counted here as type 260.
  ZV_ImExporterAccountInfo_AddTransaction(info, statement("x", "y", "10", 260));
  ZV_ImExporterAccountInfo_AddBalance(info, ZV_Balance_new(2, date("20240102").get(), value("99.5", "EUR").get()));
  // Filing through the context goes by the local account instead, which creates the second info
  // counted at the end.
  ZV_ImExporterContext_AddTransaction(ctx.get(), statement("200", "9", "1"));

  // Through the text form of a file as well, as an archived context is kept.
  velk::DbNodePtr group(VELK_DB_Group_new("context"));
  ASSERT_EQ(ZV_ImExporterContext_toDb(ctx.get(), group.get()), 0);
  velk::BufferPtr buf = newBuffer();
  ASSERT_EQ(VELK_DB_WriteToBuffer(group.get(), buf.get(), VELK_DB_FLAGS_DEFAULT), 0);
  velk::DbNodePtr reread(VELK_DB_Group_new("context"));
  ASSERT_EQ(VELK_DB_ReadFromString(reread.get(), VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()), 0), 0);
  zv::ContextPtr back(ZV_ImExporterContext_fromDb(reread.get()));
  ASSERT_NE(back, nullptr);

  velk::DbNodePtr again(VELK_DB_Group_new("context"));
  ASSERT_EQ(ZV_ImExporterContext_toDb(back.get(), again.get()), 0);
  velk::BufferPtr buf2 = newBuffer();
  VELK_DB_WriteToBuffer(again.get(), buf2.get(), VELK_DB_FLAGS_DEFAULT);
  // Equal text shows that reading lost nothing that had been written. A field missing from both
  // texts would go unnoticed, which is why single fields are checked below.
  EXPECT_STREQ(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetStart(buf2.get()));

  ZV_IMEXPORTER_ACCOUNTINFO *i = ZV_ImExporterContext_GetFirstAccountInfo(back.get());
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetAccountId(i), 3000000000u);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetAccountType(i), 1);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetOwnerName(i), "Erika \"E\" Muster\nSecond line");
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(i, 128, 0), 1);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(i, 260, 0), 1);
  ZV_TRANSACTION *st = ZV_ImExporterAccountInfo_GetFirstTransaction(i, 128, 0);
  EXPECT_EQ(text(ZV_Transaction_GetValue(st)), "-1/3");
  EXPECT_STREQ(ZV_Transaction_GetPurpose(st), "line 1\nline 2");
  EXPECT_EQ(text(ZV_Balance_GetValue(ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(i), 2))), "99.5");
  EXPECT_EQ(ZV_ImExporterContext_GetAccountInfoCount(back.get()), 2u);
}

TEST(Context, MalformedStoredContextIsRefused) {
  velk::DbNodePtr group(VELK_DB_Group_new("context"));
  // The path creates the nested groups on the way. One amount that is not a number makes the whole
  // context fail to load; the transaction is not just dropped.
  VELK_DB_SetCharValue(group.get(), 0, "accountInfo/transaction/value/value", "abc");
  EXPECT_EQ(ZV_ImExporterContext_fromDb(group.get()), nullptr);
  velk::DbNodePtr empty(VELK_DB_Group_new("context"));
  // An empty group is a valid context without accounts, so it must not give the null that stands
  // for malformed data.
  zv::ContextPtr ctx(ZV_ImExporterContext_fromDb(empty.get()));
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
}
