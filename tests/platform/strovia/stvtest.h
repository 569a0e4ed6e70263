// Shared helpers of the object-database tests: owned handles and a small book with one table.
#pragma once

#include <strovia/strovia.h>

#include <velkano/buffer.h>
#include <velkano/error.h>

#include <gtest/gtest.h>

#include "testsupport.h"

#include <memory>
#include <string>
#include <vector>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace stvtest {

using DbPtr = stv::DbPtr;

inline stv::ObjectPtr MakeObject(uint32_t tableId, uint32_t objectId, int fields) {
  return stv::ObjectPtr(STV_Object_new(tableId, objectId, fields));
}
inline velk::BufferPtr MakeBuffer() { return velk::BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 1)); }
inline std::string Text(const velk::BufferPtr &buf) { return VELK_Buffer_GetStart(buf.get()); }

inline DbPtr Factory(const std::string &url) {
  STV_DB *db = nullptr;
  EXPECT_EQ(0, STV_DbFactory(url.c_str(), &db)) << url;
  return DbPtr(db);
}

struct ColumnSpec {
  int type;
  const char *name;
  int size;
};

inline stv::ColumnListPtr MakeColumns(const std::vector<ColumnSpec> &specs) {
  stv::ColumnListPtr list(STV_Column_List_new());
  for (const ColumnSpec &spec : specs)
    STV_Column_List_Add(STV_Column_new(spec.type, spec.name, spec.size), list.get());
  return list;
}

// The columns of the test table "records": id, transactionId, name, data, date, stamp, amount.
inline std::vector<ColumnSpec> RecordColumns() {
  return {{STV_DataType_Int, "id", 8},         {STV_DataType_Int, "transactionId", 8},
          {STV_DataType_String, "name", 32},   {STV_DataType_Binary, "data", 16},
          {STV_DataType_Date, "date", 16},     {STV_DataType_Timestamp, "stamp", 16},
          {STV_DataType_Value, "amount", 256}};
}
enum { kId, kTransactionId, kName, kData, kDate, kStamp, kAmount, kFieldCount };

// A fresh database file "book.db" in its own folder, created and opened read-write with
// the table "records" open.
class Book {
public:
  Book() : url_("file://" + dir_.file("book.db")) {
    db_ = Factory(url_);
    EXPECT_EQ(0, STV_DB_Create(db_.get(), 0));
    EXPECT_EQ(0, STV_DB_Open(db_.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
    auto columns = MakeColumns(RecordColumns());
    EXPECT_EQ(0, STV_DB_CreateTable(db_.get(), "records", 0x60000, columns.get()));
    EXPECT_EQ(0, STV_DB_OpenTable(db_.get(), "records", 0x60000, &table_));
  }

  STV_DB *db() const { return db_.get(); }
  uint32_t table() const { return table_; }
  const std::string &url() const { return url_; }
  std::string path() const { return dir_.file("book.db"); }
  const testsupport::TempDir &dir() const { return dir_; }

  // Closes the handle and opens a new one on the same file.
  void reopen(uint32_t flags = STV_DB_FLAG_READ | STV_DB_FLAG_WRITE) {
    if (STV_DB_IsOpen(db_.get())) {
      ASSERT_EQ(0, STV_DB_Close(db_.get(), 0));
    }
    db_ = Factory(url_);
    ASSERT_EQ(0, STV_DB_Open(db_.get(), flags));
    ASSERT_EQ(0, STV_DB_OpenTable(db_.get(), "records", flags, &table_));
  }

  // Adds one object with the given id field (object id chosen by the database) in an edit.
  uint32_t add(int64_t id, const char *name = nullptr) {
    EXPECT_EQ(0, STV_DB_BeginEdit(db(), 0));
    uint32_t oid = addInEdit(id, name);
    EXPECT_EQ(0, STV_DB_EndEdit(db(), 0));
    return oid;
  }
  uint32_t addInEdit(int64_t id, const char *name = nullptr, uint32_t objectId = 0) {
    stv::ObjectPtr object = MakeObject(table_, objectId, kFieldCount);
    STV_Object_SetFieldInt64(object.get(), kId, id);
    STV_Object_SetFieldString(object.get(), kName, name);
    EXPECT_EQ(0, STV_DB_AddObject(db(), table_, object.get()));
    return STV_Object_GetObjectId(object.get());
  }

  // Every object id the query selects, fetched in batches of room ids.
  std::vector<uint32_t> query(const char *text, uint32_t room = 16, uint32_t maxObjects = 0) {
    std::vector<uint32_t> found;
    uint32_t queryId = 0;
    EXPECT_EQ(0, STV_DB_QuerySubmit(db(), table_, 0, text, maxObjects, &queryId));
    std::vector<uint32_t> ids(room);
    uint32_t count = room;
    int rc = STV_DB_QueryGetFirst(db(), queryId, ids.data(), &count);
    while (rc == 0) {
      EXPECT_GE(count, 1u);
      EXPECT_LE(count, room);
      found.insert(found.end(), ids.begin(), ids.begin() + count);
      count = room;
      rc = STV_DB_QueryGetNext(db(), queryId, ids.data(), &count);
    }
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, rc);
    EXPECT_EQ(0, STV_DB_QueryClose(db(), queryId));
    return found;
  }

  // The name field of an object, "<null>" when unset, "<missing>" when there is no object.
  std::string name(uint32_t objectId) {
    STV_OBJECT *raw = nullptr;
    if (STV_DB_ReadObject(db(), table_, objectId, &raw) != 0)
      return "<missing>";
    stv::ObjectPtr object(raw);
    const char *text = nullptr;
    EXPECT_EQ(0, STV_Object_GetFieldString(object.get(), kName, &text));
    return text ? text : "<null>";
  }

  size_t count() { return query(nullptr, 512).size(); }

private:
  testsupport::TempDir dir_;
  std::string url_;
  DbPtr db_;
  uint32_t table_ = 0;
};

}  // namespace stvtest
