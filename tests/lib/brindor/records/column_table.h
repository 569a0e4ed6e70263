#pragma once
// Table test over the record types with a database form: the table a type creates has the
// columns of its field table, in order, and its objects have one field per column.
// Each test file adds the cases of its types:
//   const ColumnCase cases[] = {{RECTEST_FORM(BE_Tax), {{"id", INT, 8}, ...}}, ...};
//   INSTANTIATE_TEST_SUITE_P(Business, ColumnTable, ::testing::ValuesIn(cases), columnCaseName);
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <strovia/strovia.h>

namespace rectest {

// Column types of the object database.
enum { INT = 1, STR = 2, BIN = 3, DATE = 4, VAL = 6 };

struct ColumnSpec {
  const char *name;
  int type;
  int size;
};

struct ColumnCase {
  const char *recordType;
  int (*createTable)(STV_DB *db, const char *tableName, uint32_t flags);
  int (*createObject)(STV_DB *db, uint32_t tableId, uint32_t objectId, STV_OBJECT **object);
  std::vector<ColumnSpec> columns;
};

// The record type's name and its two database-form functions, for a ColumnCase.
#define RECTEST_FORM(T) #T, T##_CreateTable, T##_CreateObject

class ColumnTable : public ::testing::TestWithParam<ColumnCase> {};

std::string columnCaseName(const ::testing::TestParamInfo<ColumnCase> &info);

}  // namespace rectest
