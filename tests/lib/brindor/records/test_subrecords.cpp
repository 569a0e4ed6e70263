// Stored sub-records, lists and string lists (the members only BR_ records have), on a
// test-only record type.
#include <gtest/gtest.h>

#include <velkano/stringlist.h>

#include "record_test_support.h"
#include "tst_holder.h"
#include "tst_item.h"

using namespace rectest;

using Holder = tst::HolderPtr;

namespace {

// The caller owns the result and must either hand it to a holder or list or free it.
TST_ITEM *item(uint32_t id, const char *label) {
  TST_ITEM *i = TST_Item_new();
  TST_Item_SetId(i, id);
  TST_Item_SetLabel(i, label);
  return i;
}

// The level is left unset on purpose of the later check: expectFull wants 5, the declared default.
// The runtime flags get 0x10, which a reader must not bring back.
Holder fullHolder() {
  Holder h(TST_Holder_new());
  TST_Holder_SetId(h.get(), 1);
  TST_Holder_SetColour(h.get(), TST_Colour_Green);
  TST_Holder_SetItem(h.get(), item(10, "single"));
  // A new holder already has an empty item list, so items can be added without setting one first.
  TST_Item_List_Add(item(11, "first"), TST_Holder_GetItems(h.get()));
  TST_Item_List_Add(item(12, "second"), TST_Holder_GetItems(h.get()));
  VELK_STRINGLIST2 *names = VELK_StringList2_new();
  VELK_StringList2_AppendString(names, "a", 0, 0);
  VELK_StringList2_AppendString(names, "b", 0, 0);
  // The holder takes the string list over, so it is not freed here.
  TST_Holder_SetNames(h.get(), names);
  TST_Holder_SetRuntimeFlags(h.get(), 0x10);
  return h;
}

// Describes a record that came back from a stored form, not the one fullHolder returns: the
// runtime flags have to be 0. A failed assertion ends only this helper.
void expectFull(const TST_HOLDER *h) {
  EXPECT_EQ(TST_Holder_GetId(h), 1u);
  EXPECT_EQ(TST_Holder_GetColour(h), 5);
  EXPECT_EQ(TST_Holder_GetLevel(h), 5);
  ASSERT_NE(TST_Holder_GetItem(h), nullptr);
  EXPECT_STREQ(TST_Item_GetLabel(TST_Holder_GetItem(h)), "single");
  TST_ITEM_LIST *items = TST_Holder_GetItems(h);
  ASSERT_EQ(TST_Item_List_GetCount(items), 2u);
  EXPECT_EQ(TST_Item_GetId(TST_Item_List_First(items)), 11u);
  EXPECT_STREQ(TST_Item_GetLabel(TST_Item_List_Last(items)), "second");
  ASSERT_NE(TST_Holder_GetNames(h), nullptr);
  EXPECT_EQ(VELK_StringList2_GetCount(TST_Holder_GetNames(h)), 2u);
  EXPECT_STREQ(VELK_StringList2_GetStringAt(TST_Holder_GetNames(h), 1), "b");
  EXPECT_EQ(TST_Holder_GetRuntimeFlags(h), 0u);
}

}  // namespace

TEST(SubRecords, ConfigTreeHoldsSubGroupsOfElements) {
  Holder h = fullHolder();
  DbNode g = newGroup();
  ASSERT_EQ(TST_Holder_toDb(h.get(), g.get()), 0);
  // The sub-record is a group named after the member, so its label is reached by a path.
  EXPECT_STREQ(VELK_DB_GetCharValue(g.get(), "item/label", 0, nullptr), "single");
  VELK_DB_NODE *items = VELK_DB_GetGroup(g.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(VELK_DB_Groups_Count(items), 2);
  Holder back(TST_Holder_fromDb(g.get()));
  expectFull(back.get());

  ASSERT_EQ(TST_Holder_toDb(h.get(), g.get()), 0);  // rewriting replaces the sub-groups
  // Appending to the old sub-groups would give 4 instead of 2.
  EXPECT_EQ(VELK_DB_Groups_Count(VELK_DB_GetGroup(g.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "items")), 2);
}

TEST(SubRecords, XmlHoldsChildElementsOfElements) {
  Holder h = fullHolder();
  XmlNode e = newElement();
  TST_Holder_toXml(h.get(), e.get());
  VELK_XMLNODE *items = VELK_XMLNode_FindFirstTag(e.get(), "items", nullptr, nullptr);
  ASSERT_NE(items, nullptr);
  EXPECT_NE(VELK_XMLNode_FindFirstTag(items, "element", nullptr, nullptr), nullptr);
  Holder back(TST_Holder_fromXml(e.get()));
  expectFull(back.get());
}

// Reading an empty group over a full record clears it instead of keeping old values. The item and
// the names become null, but the item list stays present with no entries, so the two kinds of
// member need different checks.
TEST(SubRecords, MissingPartsReadAsDefaults) {
  Holder h = fullHolder();
  DbNode empty = newGroup();
  TST_Holder_ReadDb(h.get(), empty.get());
  EXPECT_EQ(TST_Holder_GetItem(h.get()), nullptr);
  ASSERT_NE(TST_Holder_GetItems(h.get()), nullptr);
  EXPECT_EQ(TST_Item_List_GetCount(TST_Holder_GetItems(h.get())), 0u);
  EXPECT_EQ(TST_Holder_GetNames(h.get()), nullptr);
  EXPECT_EQ(TST_Holder_GetLevel(h.get()), 5);  // declared integer default
  // The colour was 5 before the read, so the -1 comes from the missing variable.
  EXPECT_EQ(TST_Holder_GetColour(h.get()), -1);

  XmlNode e = newElement();
  Holder fromXml(TST_Holder_fromXml(e.get()));
  EXPECT_EQ(TST_Holder_GetItem(fromXml.get()), nullptr);
  EXPECT_EQ(TST_Holder_GetNames(fromXml.get()), nullptr);
}

TEST(SubRecords, NullMembersWriteNothing) {
  Holder h(TST_Holder_new());
  // Replaces the empty list of a new holder with null. A copy has to keep that null and not create
  // a list of its own.
  TST_Holder_SetItems(h.get(), nullptr);
  DbNode g = newGroup();
  ASSERT_EQ(TST_Holder_toDb(h.get(), g.get()), 0);
  EXPECT_EQ(VELK_DB_Groups_Count(g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "names"), 0);
  Holder copy(TST_Holder_dup(h.get()));
  EXPECT_EQ(TST_Holder_GetItems(copy.get()), nullptr);
}

TEST(SubRecords, DupCopiesEverythingDeeply) {
  Holder h = fullHolder();
  // expectFull wants 0 here, while fullHolder sets 0x10.
  TST_Holder_SetRuntimeFlags(h.get(), 0);
  Holder copy(TST_Holder_dup(h.get()));
  EXPECT_NE(TST_Holder_GetItem(copy.get()), TST_Holder_GetItem(h.get()));
  EXPECT_NE(TST_Holder_GetNames(copy.get()), TST_Holder_GetNames(h.get()));
  // The pointer comparisons need both records alive. After them the original is destroyed, so any
  // part the copy still shared would be gone when expectFull reads it.
  h.reset();
  expectFull(copy.get());
}

TEST(HandWrittenFunctions, TheGeneratedHeaderIncludesThem) {
  TST_ITEM *i = item(3, "three");
  // The description is the id and the label joined by a colon, so 3 and "three" give "3:three".
  EXPECT_EQ(TST_Item_Describe(i), "3:three");
  TST_Item_free(i);
}
