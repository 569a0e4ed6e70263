#pragma once
// Helpers of the record tests: new configuration groups and XML elements, field reads and
// a temporary database.
#include <memory>
#include <string>

#include "brindor_test_support.h"

namespace rectest {

// The shared helpers this area uses.
using brindortest::Account, brindortest::Buffer, brindortest::Commodity, brindortest::Date, brindortest::DbNode, brindortest::Object, brindortest::Owned, brindortest::Price,
    brindortest::Split, brindortest::Statement, brindortest::Transaction, brindortest::Value, brindortest::XmlNode, brindortest::date, brindortest::newBuffer, brindortest::text,
    brindortest::value;

inline DbNode newGroup() { return DbNode(VELK_DB_Group_new("record")); }
inline XmlNode newElement() { return XmlNode(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "record")); }

// A new configuration group and a new XML element that both hold text under name; with text
// NULL the variable is missing from both.
struct TextForms {
  DbNode group;
  XmlNode element;
};
inline TextForms textForms(const char *name, const char *text) {
  TextForms forms{newGroup(), newElement()};
  if (text) {
    VELK_DB_SetCharValue(forms.group.get(), VELK_DB_FLAGS_OVERWRITE_VARS, name, text);
    VELK_XMLNode_SetCharValue(forms.element.get(), name, text);
  }
  return forms;
}

// Number of values of the variable name in the group (0 when missing).
int valueCount(VELK_DB_NODE *group, const char *name);
// The 64-bit content of field i of an object.
int64_t int64Field(const STV_OBJECT *object, int i);

// A database in a fresh temporary folder, created and opened for reading and writing.
class TempDatabase {
public:
  TempDatabase();
  ~TempDatabase();
  STV_DB *db() const { return db_; }
  // Creates the table with createTable and opens it; returns its id (0 on failure).
  uint32_t createAndOpen(int (*createTable)(STV_DB *, const char *, uint32_t), const char *name);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  STV_DB *db_ = nullptr;
};

}  // namespace rectest
