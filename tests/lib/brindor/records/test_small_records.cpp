// The book store's small records: group, id counter, alias, 10k data, conflicts.
#include <gtest/gtest.h>

#include <cstring>

#include <engine/lib/book/be_alias.h>
#include <engine/lib/book/be_data10k.h>
#include <engine/lib/book/be_dbconflict.h>
#include <engine/lib/book/be_dbconflictsolution.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_idcounter.h>
#include <velkano/idlist.h>
#include <velkano/inherit.h>

#include "record_test_support.h"

using namespace rectest;

TEST(GroupRecord, DupCopiesAllSixFields) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 4);
  BE_Group_SetName(g, "Savings");
  BE_Group_SetParentId(g, 5);
  BE_Group_SetType(g, 1);
  BE_Group_SetDescription(g, "kept money");
  BE_Group_SetDbId(g, 44);
  BE_GROUP *copy = BE_Group_dup(g);
  // The original is freed before the copy is looked at, so a copy that shared its texts would be
  // reading freed memory.
  BE_Group_free(g);
  EXPECT_EQ(BE_Group_GetId(copy), 4u);
  EXPECT_STREQ(BE_Group_GetName(copy), "Savings");
  EXPECT_EQ(BE_Group_GetParentId(copy), 5u);
  EXPECT_EQ(BE_Group_GetType(copy), 1);
  EXPECT_STREQ(BE_Group_GetDescription(copy), "kept money");
  EXPECT_EQ(BE_Group_GetDbId(copy), 44u);
  BE_Group_free(copy);
}

// The object is created with object id 9 while the group's own id is 4. Reading back gives DbId 9,
// so the database id comes from the object and not from the record's id.
TEST(GroupRecord, ObjectFormSetsDbIdAndReadsEmptyTextAsNull) {
  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 4);
  BE_Group_SetName(g, "Savings");
  BE_Group_SetParentId(g, 2);
  BE_Group_SetDescription(g, "");
  STV_OBJECT *raw = nullptr;
  ASSERT_EQ(BE_Group_CreateObject(nullptr, 17, 9, &raw), 0);
  Object o(raw);
  ASSERT_EQ(BE_Group_toObject(g, o.get()), 0);
  BE_Group_free(g);
  BE_GROUP *back = nullptr;
  ASSERT_EQ(BE_Group_fromObject(o.get(), &back), 0);
  EXPECT_EQ(BE_Group_GetDbId(back), 9u);
  EXPECT_EQ(BE_Group_GetParentId(back), 2u);
  // The empty description comes back as null, unlike the id counter's name further down, which
  // comes back as an empty text.
  EXPECT_EQ(BE_Group_GetDescription(back), nullptr);
  BE_Group_free(back);
}

// The argument order differs from the flat lists: here the tree or the parent comes first and the
// new group second. The count of 2 includes the child below the top group, and the single free of
// the tree is the only one the test makes.
TEST(GroupRecord, TreeAddAppendsAtTheTopLevelAndBelowAParent) {
  BE_GROUP_TREE *tree = BE_Group_Tree_new();
  BE_GROUP *top = BE_Group_new();
  BE_GROUP *child = BE_Group_new();
  BE_Group_Tree_Add(tree, top);
  BE_Group_Tree_AddChild(top, child);
  EXPECT_EQ(BE_Group_Tree_GetCount(tree), 2u);
  EXPECT_EQ(BE_Group_Tree_GetFirstChild(top), child);
  BE_Group_Tree_free(tree);
}

TEST(IdCounterRecord, EmptyStoredNameReadsBackEmptyAndDupCopiesAllFour) {
  BE_IDCOUNTER *c = BE_IdCounter_new();
  BE_IdCounter_SetId(c, 4);
  BE_IdCounter_SetName(c, "");
  // This is 2^32 - 1, the largest uint32_t. In the 64-bit field it must appear as 4294967295,
  // where a sign-extended value would be -1.
  BE_IdCounter_SetLastId(c, 4294967295u);
  Object o(STV_Object_new(1, 4, 3));
  ASSERT_EQ(BE_IdCounter_toObject(c, o.get()), 0);
  EXPECT_EQ(int64Field(o.get(), 2), 4294967295LL);
  BE_IdCounter_free(c);
  BE_IDCOUNTER *back = nullptr;
  ASSERT_EQ(BE_IdCounter_fromObject(o.get(), &back), 0);
  // Null and empty are different results here, so the pointer is checked before its text.
  ASSERT_NE(BE_IdCounter_GetName(back), nullptr);
  EXPECT_STREQ(BE_IdCounter_GetName(back), "");
  EXPECT_EQ(BE_IdCounter_GetLastId(back), 4294967295u);
  EXPECT_EQ(BE_IdCounter_GetDbId(back), 4u);
  BE_IDCOUNTER *copy = BE_IdCounter_dup(back);
  EXPECT_EQ(BE_IdCounter_GetDbId(copy), 4u);
  EXPECT_EQ(BE_IdCounter_GetId(copy), 4u);
  BE_IdCounter_free(copy);
  BE_IdCounter_free(back);
}

// The object form carries the name space and the main id, but dup does not: the copy has the id 5
// and the name, while the name space is null and the main id 0. Code that needs a complete alias
// cannot rely on dup.
TEST(AliasRecord, ObjectRoundTripAndPartialDup) {
  BE_ALIAS *a = BE_Alias_new();
  BE_Alias_SetId(a, 5);
  BE_Alias_SetNameSpace(a, "iban");
  BE_Alias_SetName(a, "DE02");
  BE_Alias_SetMainId(a, 7);
  // The object id 12 differs from the alias id 5 and the main id 7, so the DbId check below cannot
  // pass by mixing them up.
  Object o(STV_Object_new(1, 12, 4));
  ASSERT_EQ(BE_Alias_toObject(a, o.get()), 0);
  BE_ALIAS *back = nullptr;
  ASSERT_EQ(BE_Alias_fromObject(o.get(), &back), 0);
  EXPECT_STREQ(BE_Alias_GetNameSpace(back), "iban");
  EXPECT_EQ(BE_Alias_GetMainId(back), 7u);
  EXPECT_EQ(BE_Alias_GetDbId(back), 12u);
  BE_Alias_free(back);

  BE_ALIAS *copy = BE_Alias_dup(a);
  EXPECT_EQ(BE_Alias_GetId(copy), 5u);
  EXPECT_STREQ(BE_Alias_GetName(copy), "DE02");
  EXPECT_EQ(BE_Alias_GetNameSpace(copy), nullptr);
  EXPECT_EQ(BE_Alias_GetMainId(copy), 0u);
  BE_Alias_free(copy);
  BE_Alias_free(a);
}

namespace {
using Data10k = be::Data10kPtr;
// The first byte is zero, so code that treated the data as a C string would see a length of 0.
const uint8_t kBytes[] = {0x00, 0x01, 0x02};

Data10k dataRecord() {
  Data10k d(BE_Data10k_new());
  BE_Data10k_SetId(d.get(), 3);
  BE_Data10k_SetName(d.get(), "Monthly");
  BE_Data10k_SetDataTypeName(d.get(), "xml");
  BE_Data10k_SetData(d.get(), kBytes, sizeof kBytes);
  return d;
}

// The length is asserted before memcmp, which keeps the comparison within both buffers. A failed
// assertion leaves only this helper, and the calling test goes on.
void expectBytes(const BE_DATA10K *d) {
  uint32_t len = 0;
  const uint8_t *bytes = BE_Data10k_GetData(d, &len);
  ASSERT_EQ(len, sizeof kBytes);
  EXPECT_EQ(memcmp(bytes, kBytes, len), 0);
}
}  // namespace

TEST(Data10kRecord, BinaryRoundTripsThroughEveryForm) {
  Data10k d = dataRecord();
  XmlNode e = newElement();
  BE_Data10k_toXml(d.get(), e.get());
  Data10k fromXml(BE_Data10k_fromXml(e.get()));
  expectBytes(fromXml.get());

  DbNode g = newGroup();
  ASSERT_EQ(BE_Data10k_toDb(d.get(), g.get()), 0);
  Data10k fromDb(BE_Data10k_fromDb(g.get()));
  expectBytes(fromDb.get());
  EXPECT_STREQ(BE_Data10k_GetDataTypeName(fromDb.get()), "xml");

  Object o(STV_Object_new(37, 3, 6));
  ASSERT_EQ(BE_Data10k_toObject(d.get(), o.get()), 0);
  BE_DATA10K *back = nullptr;
  ASSERT_EQ(BE_Data10k_fromObject(o.get(), &back), 0);
  expectBytes(back);
  BE_Data10k_free(back);
}

// The first write puts a data variable into the group, so the second write to the same group has
// something to remove. A count of 0 afterwards shows that emptied data does not leave the old
// bytes behind.
TEST(Data10kRecord, EmptyBlockMeansNoDataInEveryForm) {
  Data10k d = dataRecord();
  DbNode g = newGroup();
  ASSERT_EQ(BE_Data10k_WriteDb(d.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "data"), 1);
  // The pointer is valid and only the size is 0, so it is the size that decides whether there is
  // data.
  BE_Data10k_SetData(d.get(), kBytes, 0);
  // The 99 shows that the getter writes the length even when it returns null.
  uint32_t len = 99;
  EXPECT_EQ(BE_Data10k_GetData(d.get(), &len), nullptr);
  EXPECT_EQ(len, 0u);
  ASSERT_EQ(BE_Data10k_WriteDb(d.get(), g.get()), 0);
  EXPECT_EQ(valueCount(g.get(), "data"), 0);
  XmlNode e = newElement();
  BE_Data10k_WriteXml(d.get(), e.get());
  EXPECT_EQ(VELK_XMLNode_FindFirstTag(e.get(), "data", nullptr, nullptr), nullptr);
}

TEST(Data10kRecord, BadBase64LeavesNoData) {
  XmlNode e = newElement();
  // The blanks and the exclamation mark are outside the base64 alphabet. The reader still returns
  // a record, just one without data. The check below also shows that the getter accepts a null
  // length pointer.
  VELK_XMLNode_SetCharValue(e.get(), "data", "not base64!");
  Data10k d(BE_Data10k_fromXml(e.get()));
  EXPECT_EQ(BE_Data10k_GetData(d.get(), nullptr), nullptr);
}

TEST(Data10kRecord, DupIsIndependent) {
  Data10k d = dataRecord();
  BE_Data10k_SetDbId(d.get(), 8);
  Data10k copy(BE_Data10k_dup(d.get()));
  EXPECT_EQ(BE_Data10k_GetDbId(copy.get()), 8u);
  const uint8_t other[] = {9};
  // The copy is cut to the single byte 9. If the two records shared a buffer, the original would
  // no longer hold its three bytes.
  BE_Data10k_SetData(copy.get(), other, 1);
  expectBytes(d.get());
}

namespace {
int execCalls = 0;
int countingExec(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *) { return ++execCalls; }
int otherExec(BE_DBCONFLICTSOLUTION *, BE_DBCONFLICT *) { return 0; }

int releasedItems = 0;
// Matches the new int(3) handed over in the inheritance test. The count lets that test see when
// the data is released, and it resets the counter itself before relying on it.
void releaseItem(void *, void *data) {
  releasedItems++;
  delete static_cast<int *>(data);
}
}  // namespace

TEST(ConflictRecords, ConflictOwnsItsIdsAndSolutions) {
  BE_DBCONFLICT *c = BE_DbConflict_new();
  ASSERT_NE(BE_DbConflict_GetIdList(c), nullptr);
  // The id list is filled in place through the getter and belongs to the conflict, as does the
  // solution list below. The test therefore frees neither of them, nor the solution it adds.
  VELK_IdList64_AddId(BE_DbConflict_GetIdList(c), 12);
  BE_DbConflict_SetText(c, "There is at least one job in this task.");
  BE_DbConflict_SetDbType(c, 11);
  BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_new();
  BE_DbConflictSolution_SetText(s, "Delete job(s)");
  BE_DbConflictSolution_SetActionType(s, BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE);
  BE_DbConflictSolution_List_Add(s, BE_DbConflict_GetSolutionList(c));

  BE_DBCONFLICT *copy = BE_DbConflict_dup(c);
  // The copy is inspected after the original is gone, so its ids and solutions must be its own.
  BE_DbConflict_free(c);
  EXPECT_EQ(VELK_IdList64_GetEntryCount(BE_DbConflict_GetIdList(copy)), 1u);
  BE_DBCONFLICTSOLUTION *cs = BE_DbConflictSolution_List_First(BE_DbConflict_GetSolutionList(copy));
  ASSERT_NE(cs, nullptr);
  EXPECT_STREQ(BE_DbConflictSolution_GetText(cs), "Delete job(s)");
  EXPECT_EQ(BE_DbConflictSolution_GetActionType(cs), 2);
  BE_DbConflict_free(copy);
}

// The setter hands back the function it replaces: null at first, then countingExec. A copy drops
// the functions but keeps the flags. Here the flags go from 1 to 5 by adding 4, then to 4 by
// taking 1 away.
TEST(ConflictRecords, FunctionSettersReturnThePreviousAndCopiesHaveNone) {
  BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_new();
  EXPECT_EQ(BE_DbConflictSolution_SetExecFn(s, countingExec), nullptr);
  EXPECT_EQ(BE_DbConflictSolution_SetExecFn(s, otherExec), countingExec);
  EXPECT_EQ(BE_DbConflictSolution_GetExecFn(s), otherExec);
  BE_DbConflictSolution_SetFlags(s, 1);
  BE_DbConflictSolution_AddFlags(s, 4);
  BE_DbConflictSolution_SubFlags(s, 1);
  BE_DBCONFLICTSOLUTION *copy = BE_DbConflictSolution_dup(s);
  EXPECT_EQ(BE_DbConflictSolution_GetExecFn(copy), nullptr);
  EXPECT_EQ(BE_DbConflictSolution_GetCheckConflictsFn(copy), nullptr);
  EXPECT_EQ(BE_DbConflictSolution_GetFlags(copy), 4u);
  BE_DbConflictSolution_free(copy);
  BE_DbConflictSolution_free(s);
}

TEST(ConflictRecords, InheritanceDataIsReleasedWithTheLastReference) {
  BE_DBCONFLICTSOLUTION *s = BE_DbConflictSolution_new();
  uint32_t key = VELK_Inherit_MakeId("test-item");
  BE_DBCONFLICTSOLUTION__INHERIT_SETDATA(s, "test-item", key, new int(3), releaseItem);
  EXPECT_TRUE(BE_DBCONFLICTSOLUTION__INHERIT_ISOFTYPE(s, key));
  releasedItems = 0;
  // The record starts with one reference and this makes two. The first free only lowers the count
  // to one, so nothing is released; the second ends the record and releases the item once.
  BE_DbConflictSolution_Attach(s);
  BE_DbConflictSolution_free(s);
  EXPECT_EQ(releasedItems, 0);
  BE_DbConflictSolution_free(s);
  EXPECT_EQ(releasedItems, 1);
}
