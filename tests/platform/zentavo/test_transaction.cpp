// Transactions: every field survives copying and the stored form; references and lists.
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zvtest;

namespace {

// Gives every field of t a value of its own, derived from the field's position.
void fillAllFields(ZV_TRANSACTION *t) {
  // The counter runs on through all five groups below, so a setter or getter wired to the wrong
  // field is likely to show up as a mismatch.
  int n = 0;
#define FILL_TEXT(Name, key) ZV_Transaction_Set##Name(t, (std::string(#key) + "-" + std::to_string(++n)).c_str());
// Negative numbers show that the sign survives the stored form.
#define FILL_INT(Name, key) ZV_Transaction_Set##Name(t, -(++n));
// Values from 0xF0000001 upwards do not fit a signed 32-bit integer, so a signed conversion on the
// way to or from storage would be noticed.
#define FILL_UINT32(Name, key) ZV_Transaction_Set##Name(t, 0xF0000000u + uint32_t(++n));
// The remainder is taken before the addition, so the day stays between 10 and 27: always two
// digits and valid in January. For example, n = 20 gives 10 + 2, or 20240112. Days repeat after 18
// fields.
#define FILL_DATE(Name, key) ZV_Transaction_Set##Name(t, date(("202401" + std::to_string(10 + ++n % 18)).c_str()).get());
// The temporary value is destroyed at the end of the statement, so this relies on the setter
// taking its own copy.
#define FILL_VALUE(Name, key) ZV_Transaction_Set##Name(t, value(("-" + std::to_string(++n) + ".25").c_str(), "EUR").get());
  ZV_TRANSACTION_TEXT_FIELDS(FILL_TEXT)
  ZV_TRANSACTION_INT_FIELDS(FILL_INT)
  ZV_TRANSACTION_UINT32_FIELDS(FILL_UINT32)
  ZV_TRANSACTION_DATE_FIELDS(FILL_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(FILL_VALUE)
}

// Compares every field of two transactions.
void expectSameFields(const ZV_TRANSACTION *a, const ZV_TRANSACTION *b) {
#define SAME_PLAIN(Name, key) EXPECT_EQ(ZV_Transaction_Get##Name(a), ZV_Transaction_Get##Name(b)) << #key;
// Comparing the raw pointers would compare addresses, which differ between a transaction and its
// copy. The field key is appended to name the culprit on failure.
#define SAME_TEXT(Name, key) EXPECT_EQ(text(ZV_Transaction_Get##Name(a)), text(ZV_Transaction_Get##Name(b))) << #key;
#define SAME_DATE(Name, key) EXPECT_EQ(text(ZV_Transaction_Get##Name(a)), text(ZV_Transaction_Get##Name(b))) << #key;
// The currency gets a check of its own beside the value's text.
#define SAME_VALUE(Name, key)                                                                        \
  EXPECT_EQ(text(ZV_Transaction_Get##Name(a)), text(ZV_Transaction_Get##Name(b))) << #key;          \
  EXPECT_EQ(text(ZV_Value_GetCurrency(ZV_Transaction_Get##Name(a))),                                 \
            text(ZV_Value_GetCurrency(ZV_Transaction_Get##Name(b)))) << #key;
  ZV_TRANSACTION_TEXT_FIELDS(SAME_TEXT)
  ZV_TRANSACTION_INT_FIELDS(SAME_PLAIN)
  ZV_TRANSACTION_UINT32_FIELDS(SAME_PLAIN)
  ZV_TRANSACTION_DATE_FIELDS(SAME_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(SAME_VALUE)
}

}  // namespace

TEST(Transaction, NewTransactionIsEmpty) {
  zv::TransactionPtr t(ZV_Transaction_new());
  EXPECT_EQ(ZV_Transaction_GetType(t.get()), 0);
  EXPECT_EQ(ZV_Transaction_GetUniqueId(t.get()), 0u);
  EXPECT_EQ(ZV_Transaction_GetRemoteName(t.get()), nullptr);
  EXPECT_EQ(ZV_Transaction_GetDate(t.get()), nullptr);
  EXPECT_EQ(ZV_Transaction_GetUnits(t.get()), nullptr);
}

TEST(Transaction, DupAndStoredFormKeepEveryField) {
  zv::TransactionPtr t(ZV_Transaction_new());
  fillAllFields(t.get());
  zv::TransactionPtr copy(ZV_Transaction_dup(t.get()));
  expectSameFields(t.get(), copy.get());

  velk::DbNodePtr group(VELK_DB_Group_new("transaction"));
  // Storing reports success with 0. The test stops here otherwise, since reading back a
  // half-filled group would prove nothing.
  ASSERT_EQ(ZV_Transaction_toDb(t.get(), group.get()), 0);
  zv::TransactionPtr back(ZV_Transaction_fromDb(group.get()));
  ASSERT_NE(back, nullptr);
  expectSameFields(t.get(), back.get());
}

TEST(Transaction, SettersCopyAndClear) {
  zv::TransactionPtr t(ZV_Transaction_new());
  zv::ValuePtr v = value("5", "EUR");
  ZV_Transaction_SetValue(t.get(), v.get());
  // Changing the original after it was set must not reach the transaction, which still reports
  // EUR.
  ZV_Value_SetCurrency(v.get(), "USD");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetValue(t.get())), "EUR");
  ZV_Transaction_SetDate(t.get(), date("20240229").get());
  ZV_Transaction_SetDate(t.get(), nullptr);
  EXPECT_EQ(ZV_Transaction_GetDate(t.get()), nullptr);
  // An empty string reads back as null, the same as a field never set.
  ZV_Transaction_SetPurpose(t.get(), "");
  EXPECT_EQ(ZV_Transaction_GetPurpose(t.get()), nullptr);
  // Categories accumulate in one text field, separated by a newline and in the order added.
  ZV_Transaction_AddCategory(t.get(), "expense:Car");
  ZV_Transaction_AddCategory(t.get(), "income:Refund");
  EXPECT_STREQ(ZV_Transaction_GetCategory(t.get()), "expense:Car\nincome:Refund");
}

TEST(Transaction, MalformedStoredDateIsRefused) {
  velk::DbNodePtr group(VELK_DB_Group_new("transaction"));
  // One bad date makes the whole load fail with null, rather than giving a transaction without a
  // date.
  VELK_DB_SetCharValue(group.get(), 0, "date", "2024-01-01");
  EXPECT_EQ(ZV_Transaction_fromDb(group.get()), nullptr);
}

TEST(TransactionList, OwnsTransactionsAndKeepsAttachedOnesAlive) {
  ZV_TRANSACTION_LIST *list = ZV_Transaction_List_new();
  ZV_TRANSACTION *held = ZV_Transaction_new();
  ZV_Transaction_SetUniqueId(held, 42);
  // There are now two references: one passes to the list with the add below, the other stays with
  // this test.
  ZV_Transaction_Attach(held);  // e.g. a GUI item
  ASSERT_EQ(ZV_Transaction_List_Add(list, held), 0);
  EXPECT_NE(ZV_Transaction_List_Add(list, held), 0) << "a transaction sits in one list only";
  ZV_Transaction_List_Add(list, ZV_Transaction_new());
  EXPECT_EQ(ZV_Transaction_List_GetCount(list), 2u);
  // Clearing drops the list's reference to each entry. The unnamed transaction had no other, while
  // the held one keeps the reference taken by the attach.
  ZV_Transaction_List_Clear(list);
  EXPECT_EQ(ZV_Transaction_List_First(list), nullptr);
  EXPECT_EQ(ZV_Transaction_GetUniqueId(held), 42u);  // still alive through the extra reference
  ZV_Transaction_free(held);
  ZV_Transaction_List_free(list);
}

TEST(TransactionList, FindsByTypeInOrder) {
  ZV_TRANSACTION_LIST *list = ZV_Transaction_List_new();
  int types[] = {128, 256, 128, 260, 128};
  // The unique id equals the insertion index, so the ids found later reveal both position and
  // order.
  for (int i = 0; i < 5; i++) {
    ZV_TRANSACTION *t = ZV_Transaction_new();
    ZV_Transaction_SetType(t, types[i]);
    ZV_Transaction_SetUniqueId(t, uint32_t(i));
    ZV_Transaction_List_Add(list, t);
  }
  std::vector<uint32_t> statements;
  // The search resumes after the given transaction, which is enough to find its list. Type 128
  // sits at indexes 0, 2 and 4.
  for (ZV_TRANSACTION *t = ZV_Transaction_List_FindFirstByType(list, 128, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, 128, 0))
    statements.push_back(ZV_Transaction_GetUniqueId(t));
  EXPECT_EQ(statements, (std::vector<uint32_t>{0, 2, 4}));
  // Types match exactly: 256 and 260 are in the list, but neither answers for 258.
  EXPECT_EQ(ZV_Transaction_List_FindFirstByType(list, 258, 0), nullptr);

  ZV_TRANSACTION *second = ZV_Transaction_List_Next(ZV_Transaction_List_First(list));
  // Removal only unlinks the transaction. Its reference goes back to the caller, who has to free
  // it below.
  ASSERT_EQ(ZV_Transaction_List_Del(second), 0);
  EXPECT_EQ(ZV_Transaction_List_GetCount(list), 4u);
  EXPECT_EQ(ZV_Transaction_GetUniqueId(ZV_Transaction_List_Next(ZV_Transaction_List_First(list))), 2u);
  ZV_Transaction_free(second);
  ZV_Transaction_List_free(list);
}

TEST(TransactionList2, PointsWithoutOwning) {
  zv::TransactionPtr a(ZV_Transaction_new()), b(ZV_Transaction_new());
  ZV_TRANSACTION_LIST2 *list = ZV_Transaction_List2_new();
  EXPECT_EQ(ZV_Transaction_List2_First(list), nullptr);
  ZV_Transaction_List2_PushBack(list, a.get());
  ZV_Transaction_List2_PushBack(list, b.get());
  EXPECT_EQ(ZV_Transaction_List2_GetSize(list), 2u);
  // The iterator is a separate object that the caller frees, even after it has run past the end.
  // Advancing it returns the transaction at the new position, or null when none is left.
  ZV_TRANSACTION_LIST2_ITERATOR *it = ZV_Transaction_List2_First(list);
  EXPECT_EQ(ZV_Transaction_List2Iterator_Data(it), a.get());
  EXPECT_EQ(ZV_Transaction_List2Iterator_Next(it), b.get());
  EXPECT_EQ(ZV_Transaction_List2Iterator_Next(it), nullptr);
  ZV_Transaction_List2Iterator_free(it);
  ZV_Transaction_List2_free(list);
}

TEST(TransactionNames, CodesHaveNamesBothWays) {
  EXPECT_STREQ(ZV_Transaction_Status_toString(3), "sent");
  EXPECT_STREQ(ZV_Transaction_Status_toString(11), "error");
  EXPECT_STREQ(ZV_Transaction_Status_toString(99), "unknown");
  EXPECT_STREQ(ZV_Transaction_Command_toString(0x609), "sepaInternalTransfer");
  EXPECT_STREQ(ZV_Transaction_Command_toString(0x208), "internalTransfer");
  EXPECT_STREQ(ZV_Transaction_Type_toString(260), "security");
  // The round trip also requires distinct names: if two codes shared one, they could not both come
  // back.
  for (int status = -1; status <= 11; status++)
    EXPECT_EQ(ZV_Transaction_Status_fromString(ZV_Transaction_Status_toString(status)), status);
  for (int command : {0x200, 0x202, 0x203, 0x208, 0x600, 0x609, 1, 2})
    EXPECT_EQ(ZV_Transaction_Command_fromString(ZV_Transaction_Command_toString(command)), command);
  EXPECT_EQ(ZV_Transaction_Type_fromString("standingorder"), 258);
}
