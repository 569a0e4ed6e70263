/*
 * Runs two checks on each ColumnCase: one walks the columns of a table made in a temporary
 * database beside the expected list, the other builds an object without a database and compares
 * its field count and ids.
 */
#include "column_table.h"

#include "record_test_support.h"

namespace rectest {

std::string columnCaseName(const ::testing::TestParamInfo<ColumnCase> &info) {
  // gtest needs case names that are unique within one instantiation, so a record type can stand
  // only once in each list.
  return info.param.recordType;
}

TEST_P(ColumnTable, CreatedTableHasTheFieldTableColumnsInOrder) {
  const ColumnCase &c = GetParam();
  TempDatabase database;
  uint32_t tableId = database.createAndOpen(c.createTable, "records");
  ASSERT_NE(tableId, 0u);
  STV_COLUMN_LIST *columns = STV_DB_GetColumnList(database.db(), tableId);
  ASSERT_NE(columns, nullptr);
  // The loop below runs over the expected columns only, so a surplus column at the end of the
  // table would show up just here.
  ASSERT_EQ(STV_Column_List_GetCount(columns), static_cast<int>(c.columns.size()));
  const STV_COLUMN *col = STV_Column_List_First(columns);
  for (const ColumnSpec &want : c.columns) {
    ASSERT_NE(col, nullptr);
    EXPECT_STREQ(STV_Column_GetName(col), want.name);
    EXPECT_EQ(STV_Column_GetType(col), want.type) << want.name;
    EXPECT_EQ(STV_Column_GetMaxLen(col), want.size) << want.name;
    col = STV_Column_List_Next(col);
  }
  STV_Column_List_free(columns);
}

TEST_P(ColumnTable, CreatedObjectHasOneFieldPerColumn) {
  const ColumnCase &c = GetParam();
  STV_OBJECT *object = nullptr;
  // Two different ids, 3 and 17, so that swapped arguments would be noticed.
  ASSERT_EQ(c.createObject(nullptr, 3, 17, &object), 0);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(STV_Object_GetFieldCount(object), static_cast<int>(c.columns.size()));
  EXPECT_EQ(STV_Object_GetTableId(object), 3u);
  EXPECT_EQ(STV_Object_GetObjectId(object), 17u);
  STV_Object_free(object);
}

}  // namespace rectest
