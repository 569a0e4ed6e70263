// Field-description tables of items and jobs and their lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/be_utils.h>

namespace {

// Collects the names up to the first row whose name is null; that row is not included. The table
// must have such a row, as nothing else ends the loop.
std::vector<std::string> namesOf(const BE_UTILS_FIELDDESCRIPTION *table) {
  std::vector<std::string> names;
  for (const BE_UTILS_FIELDDESCRIPTION *row = table; row->name; row++) names.push_back(row->name);
  return names;
}

TEST(UtilsFieldDescriptions, ItemTableHoldsThirteenFieldsInOrderAndEndsWithNulls) {
  const BE_UTILS_FIELDDESCRIPTION *table = BE_Utils_GetItemFieldDescriptions();
  // The whole sequence is compared, so a missing, extra or swapped field fails. The positions
  // matter to the tests below, which address rows by number.
  const std::vector<std::string> expected = {
      "orderNumber",    "eanCode",       "code",       "name",           "memo",
      "value",          "buyPriceValue", "buyTaxSumValue", "buyTaxName", "sellPriceValue",
      "sellTaxSumValue", "sellTaxName", "sellUnitPrice"};
  EXPECT_EQ(namesOf(table), expected);
  // Thirteen names fill rows 0 to 12, so row 13 is the closing one. namesOf has already relied on
  // its null name; its other texts must be null too.
  EXPECT_EQ(table[13].label, nullptr);
  EXPECT_EQ(table[13].header, nullptr);
  EXPECT_STREQ(table[12].header, "Table|Unit Price");
  EXPECT_STREQ(table[10].label, "Sell: Tax Sum");
  EXPECT_STREQ(table[10].header, "Table|Tax Sum");
  // Each heading names what its column holds: the quantity, the line's net sum.
  EXPECT_STREQ(table[5].header, "Table|Quantity");
  // Rows 6 (buyPriceValue) and 9 (sellPriceValue) share one heading, so a heading does not
  // identify a field; the name does.
  EXPECT_STREQ(table[6].header, "Table|Net Sum");
  EXPECT_STREQ(table[9].header, "Table|Net Sum");
}

TEST(UtilsFieldDescriptions, JobTableHoldsEighteenFieldsInOrder) {
  const BE_UTILS_FIELDDESCRIPTION *table = BE_Utils_GetJobFieldDescriptions();
  const std::vector<std::string> expected = {
      "priority",       "memo",           "enterDate",       "dueDate",       "code",
      "addressName",    "addressDept",    "addressStreetNum", "addressZipCode", "addressLocation",
      "addressCountry", "accountBankCode", "accountBankName", "accountNumber", "accountName",
      "accountBic",     "accountIban",    "purpose"};
  EXPECT_EQ(namesOf(table), expected);
  // Row 11 is accountBankCode: the displayed text differs from the field name, which is what
  // lookups use.
  EXPECT_STREQ(table[11].label, "Account: Routing Number");
  EXPECT_STREQ(table[11].header, "Table|Routing Number");
}

// Results are compared by address: a lookup returns a pointer into the table itself, not a copy of
// the row.
TEST(UtilsFieldDescriptions, LookupByIndex) {
  const BE_UTILS_FIELDDESCRIPTION *items = BE_Utils_GetItemFieldDescriptions();
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(items, 0), &items[0]);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(items, 12), &items[12]);
  // The closing row is not handed out, although it exists in the table. Larger and negative
  // indexes give null as well, so a caller can count upwards until null.
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(items, 13), nullptr);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(items, 1000), nullptr);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(items, -1), nullptr);
  // The lookup works on whichever table it is given, so the same function serves the jobs, where
  // 17 is the last field.
  const BE_UTILS_FIELDDESCRIPTION *jobs = BE_Utils_GetJobFieldDescriptions();
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(jobs, 17), &jobs[17]);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByIndex(jobs, 18), nullptr);
}

TEST(UtilsFieldDescriptions, LookupByNameIgnoresCase) {
  const BE_UTILS_FIELDDESCRIPTION *items = BE_Utils_GetItemFieldDescriptions();
  // Only the case may differ; the name must match as a whole. "nam" is the start of "name" and
  // still finds nothing, and neither an empty nor a null name matches a row.
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(items, "SELLTAXNAME"), &items[11]);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(items, "name"), &items[3]);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(items, "nam"), nullptr);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(items, ""), nullptr);
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(items, nullptr), nullptr);
  const BE_UTILS_FIELDDESCRIPTION *jobs = BE_Utils_GetJobFieldDescriptions();
  EXPECT_EQ(BE_Utils_GetItemFieldDescriptionByName(jobs, "accountiban"), &jobs[16]);
}

}  // namespace
