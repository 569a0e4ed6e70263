// Table tests over every record type with a database form, driven by the record list: the
// table a type creates has the columns of the reference file (record_columns.txt), its
// objects have one field per column, and a record read from an object keeps every column
// through the object, configuration-tree and XML forms.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <strovia/holders.h>
#include <velkano/buffer.h>

#include "record_rows.h"
#include "record_test_support.h"

namespace rectest {
namespace {

// One column of the reference file. The type is the number that STV_DataType_fromString gives for
// the type word, and the size is compared with the column's maximum length.
struct ColumnSpec {
  std::string name;
  int type;
  int size;
};

// The reference file: a record type's name on a line of its own, then its columns indented.
const std::map<std::string, std::vector<ColumnSpec>> &referenceColumns() {
  // The lambda runs on the first call only. Later calls share the same map, so references into it
  // stay valid for the rest of the run.
  static const std::map<std::string, std::vector<ColumnSpec>> columns = [] {
    std::map<std::string, std::vector<ColumnSpec>> read;
    std::ifstream file(RECTEST_COLUMNS_FILE);
    // This failure does not stop the reading function. With no file the map stays empty, and the
    // column tests then fail on their own check for an empty block.
    EXPECT_TRUE(file) << RECTEST_COLUMNS_FILE;
    std::string line, type;
    while (std::getline(file, line)) {
      if (line.empty() || line[0] == '#')
        continue;
      std::istringstream words(line);
      if (line[0] != ' ') {
        words >> type;
        // Indexing creates the entry even when no column lines follow, so a bare type name still
        // takes part in the comparison of type names.
        read[type];
        continue;
      }
      std::string name, typeName;
      // A column line without a third word keeps size 0.
      int size = 0;
      words >> name >> typeName >> size;
      EXPECT_GE(STV_DataType_fromString(typeName.c_str()), 0) << line;
      read[type].push_back({name, STV_DataType_fromString(typeName.c_str()), size});
    }
    return read;
  }();
  return columns;
}

// An unknown type yields a shared empty list, not a failure, so callers have to check for
// emptiness or compare sizes themselves.
const std::vector<ColumnSpec> &referenceOf(const RecordRow &row) {
  static const std::vector<ColumnSpec> none;
  auto it = referenceColumns().find(row.type);
  return it == referenceColumns().end() ? none : it->second;
}

// GoogleTest appends this to the test name, so record type names must be unique and consist of
// letters, digits and underscores.
std::string rowName(const ::testing::TestParamInfo<RecordRow> &info) {
  return info.param.type;
}

// The text of field i by its column type; "<unset>" for an unset field.
std::string fieldText(const STV_OBJECT *object, int i, int type) {
  // Unset is kept apart from an empty text, which would otherwise look the same in a comparison.
  if (!STV_Object_IsFieldSet(object, i))
    return "<unset>";
  Buffer buf = newBuffer();
  EXPECT_EQ(STV_Object_GetFieldAsStringByType(object, i, type, nullptr, buf.get()), 0);
  return text(buf);
}

TEST(RecordList, ReferenceFileHoldsEveryRecordTypeWithATableAndNoOther) {
  std::set<std::string> listed, referenced;
  for (const RecordRow &row : kRecordRows)
    listed.insert(row.type);
  for (const auto &[type, columns] : referenceColumns())
    referenced.insert(type);
  EXPECT_EQ(listed, referenced);
}

class ColumnTable : public ::testing::TestWithParam<RecordRow> {};

TEST_P(ColumnTable, CreatedTableHasTheReferenceColumnsInOrder) {
  const RecordRow &row = GetParam();
  const std::vector<ColumnSpec> &want = referenceOf(row);
  // An empty reference has to stop the test here, or the loop below would compare nothing.
  ASSERT_FALSE(want.empty()) << row.type << " has no block in the reference file";
  TempDatabase database;
  uint32_t tableId = database.createAndOpen(row.createTable, "records");
  ASSERT_NE(tableId, 0u);
  stv::ColumnListPtr columns(STV_DB_GetColumnList(database.db(), tableId));
  ASSERT_NE(columns, nullptr);
  // With equal counts, the loop over the reference also covers the created columns to the end, so
  // an extra column cannot go unnoticed.
  ASSERT_EQ(STV_Column_List_GetCount(columns.get()), static_cast<int>(want.size()));
  const STV_COLUMN *col = STV_Column_List_First(columns.get());
  for (const ColumnSpec &spec : want) {
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(STV_Column_GetName(col), spec.name);
    EXPECT_EQ(STV_Column_GetType(col), spec.type) << spec.name;
    EXPECT_EQ(STV_Column_GetMaxLen(col), spec.size) << spec.name;
    col = STV_Column_List_Next(col);
  }
}

TEST_P(ColumnTable, CreatedObjectHasOneFieldPerColumn) {
  const RecordRow &row = GetParam();
  STV_OBJECT *created = nullptr;
  ASSERT_EQ(row.createObject(nullptr, 3, 17, &created), 0);
  // The holder takes the raw object over before the next assertion can leave the test.
  stv::ObjectPtr object(created);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(STV_Object_GetFieldCount(object.get()), static_cast<int>(referenceOf(row).size()));
  EXPECT_EQ(STV_Object_GetTableId(object.get()), 3u);
  EXPECT_EQ(STV_Object_GetObjectId(object.get()), 17u);
}

INSTANTIATE_TEST_SUITE_P(Records, ColumnTable, ::testing::ValuesIn(kRecordRows), rowName);

class RecordRoundTrip : public ::testing::TestWithParam<RecordRow> {
protected:
  stv::ObjectPtr newObject() {
    STV_OBJECT *object = nullptr;
    // A fatal assertion is not possible in a function that returns a value, so the caller checks
    // the holder for null.
    EXPECT_EQ(GetParam().createObject(nullptr, 3, 17, &object), 0);
    return stv::ObjectPtr(object);
  }
};

TEST_P(RecordRoundTrip, EveryFormKeepsTheColumnsItCarries) {
  const RecordRow &row = GetParam();
  const std::vector<ColumnSpec> &spec = referenceOf(row);
  // The loops below use one index for the specification, the row's columns and the object's
  // fields, so the two lists must have equal length.
  ASSERT_EQ(row.columns.size(), spec.size()) << row.type;
  stv::ObjectPtr in = newObject();
  ASSERT_NE(in, nullptr);
  for (size_t i = 0; i < spec.size(); i++) {
    EXPECT_EQ(spec[i].name, row.columns[i].name);
    ASSERT_EQ(STV_Object_SetFieldFromStringByType(in.get(), static_cast<int>(i), spec[i].type,
                                                  row.columns[i].text, nullptr),
              0)
        << row.columns[i].name;
  }
  for (unsigned form : {kObject, kDb, kXml}) {
    SCOPED_TRACE(form == kObject ? "object" : form == kDb ? "configuration tree" : "XML");
    // A new object for each form keeps values of the previous form from hiding a column that was
    // lost.
    stv::ObjectPtr out = newObject();
    int rv = row.roundTrip(in.get(), form, out.get());
    // A result of 1 skips this form for the record without counting as a failure; other nonzero
    // results fail.
    if (rv == 1)
      continue;
    ASSERT_EQ(rv, 0);
    for (size_t i = 0; i < spec.size(); i++) {
      // The forms member is a bit mask. A column whose mask lacks the bit of the current form is
      // not compared.
      if (row.columns[i].forms & form) {
        EXPECT_EQ(fieldText(out.get(), static_cast<int>(i), spec[i].type),
                  fieldText(in.get(), static_cast<int>(i), spec[i].type))
            << row.columns[i].name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, RecordRoundTrip, ::testing::ValuesIn(kRecordRows), rowName);

}  // namespace
}  // namespace rectest
