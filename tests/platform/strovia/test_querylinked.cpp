// Linked reads: the parents a selection names through an id field, each once with all of its
// children, read by one statement; only the asked fields, errors for bad input.
#include "stvtest.h"

#include <string>
#include <vector>

namespace {

using namespace stvtest;

// The parents: "headers" with an id and a name; the children are the book's "records",
// linked through their transactionId.
enum { kHeaderId, kHeaderName, kHeaderFieldCount };

class Linked : public ::testing::Test {
protected:
  void SetUp() override {
    auto columns = MakeColumns({{STV_DataType_Int, "id", 8}, {STV_DataType_String, "name", 32}});
    ASSERT_EQ(0, STV_DB_CreateTable(book_.db(), "headers", 0x60000, columns.get()));
    ASSERT_EQ(0, STV_DB_OpenTable(book_.db(), "headers", 0x60000, &headers_));
  }
  uint32_t addHeader(int64_t id, const char *name) {
    stv::ObjectPtr object = MakeObject(headers_, 0, kHeaderFieldCount);
    STV_Object_SetFieldInt64(object.get(), kHeaderId, id);
    STV_Object_SetFieldString(object.get(), kHeaderName, name);
    EXPECT_EQ(0, STV_DB_BeginEdit(book_.db(), 0));
    EXPECT_EQ(0, STV_DB_AddObject(book_.db(), headers_, object.get()));
    EXPECT_EQ(0, STV_DB_EndEdit(book_.db(), 0));
    return STV_Object_GetObjectId(object.get());
  }
  uint32_t addRecord(int64_t transactionId, const char *name) {
    stv::ObjectPtr object = MakeObject(book_.table(), 0, kFieldCount);
    STV_Object_SetFieldInt64(object.get(), kTransactionId, transactionId);
    STV_Object_SetFieldString(object.get(), kName, name);
    EXPECT_EQ(0, STV_DB_BeginEdit(book_.db(), 0));
    EXPECT_EQ(0, STV_DB_AddObject(book_.db(), book_.table(), object.get()));
    EXPECT_EQ(0, STV_DB_EndEdit(book_.db(), 0));
    return STV_Object_GetObjectId(object.get());
  }

  static std::string field(const STV_OBJECT *object, int index) {
    const char *text = nullptr;
    if (STV_Object_GetFieldString(object, index, &text) < 0 || !text) return "-";
    return text;
  }

  struct Result {
    std::vector<std::string> rows;  // "<parent oid> <parent name>: <child oid> <child name>"
    int rc = 0;
  };
  // Reads the headers the records that query selects name, with every record of each;
  // stops after stopAfter rows with 7.
  Result read(const char *query, std::vector<int> headerFields = {kHeaderName}, std::vector<int> recordFields = {kName},
              uint32_t selectTable = 0, int selectField = kTransactionId, size_t stopAfter = 1000) {
    struct Seen {
      Result result;
      size_t stopAfter;
    } seen{{}, stopAfter};
    const STV_DB_LINKED_SIDE parent{headers_, kHeaderId, headerFields.data(),
                                    static_cast<uint32_t>(headerFields.size())};
    const STV_DB_LINKED_SIDE child{book_.table(), kTransactionId, recordFields.data(),
                                   static_cast<uint32_t>(recordFields.size())};
    auto fn = [](STV_OBJECT *p, STV_OBJECT *c, void *user) -> int {
      Seen *s = static_cast<Seen *>(user);
      std::string row = std::to_string(STV_Object_GetObjectId(p)) + " " + field(p, kHeaderName) + ":";
      row +=
          c ? " " + std::to_string(STV_Object_GetObjectId(c)) + " " + field(c, kName) + " " + field(c, kId) : " none";
      s->result.rows.push_back(row);
      return s->result.rows.size() >= s->stopAfter ? 7 : 0;
    };
    seen.result.rc = STV_DB_QueryReadLinked(book_.db(), selectTable ? selectTable : book_.table(), query, selectField,
                                            &parent, &child, fn, &seen);
    return seen.result;
  }

  Book book_;
  uint32_t headers_ = 0;
};

// A parent named twice comes once, at its first selected child; a selected child whose parent
// is missing gives nothing; children in id order with only the asked fields.
TEST_F(Linked, ParentsComeOnceWithAllTheirChildren) {
  const uint32_t ten = addHeader(10, "ten"), twenty = addHeader(20, "twenty");
  addHeader(30, "thirty");
  const uint32_t r1 = addRecord(20, "mine"), r2 = addRecord(20, "other"), r3 = addRecord(10, "mine");
  const uint32_t r4 = addRecord(20, "mine");
  addRecord(99, "mine");
  const uint32_t r6 = addRecord(10, "other");
  auto row = [](uint32_t p, const char *pn, uint32_t c, const char *cn) {
    return std::to_string(p) + " " + pn + ": " + std::to_string(c) + " " + cn + " -";
  };
  const Result all = read("$name==\"mine\"");
  EXPECT_EQ(0, all.rc);
  EXPECT_EQ((std::vector<std::string>{row(twenty, "twenty", r1, "mine"), row(twenty, "twenty", r2, "other"),
                                      row(twenty, "twenty", r4, "mine"), row(ten, "ten", r3, "mine"),
                                      row(ten, "ten", r6, "other")}),
            all.rows);
  EXPECT_EQ((std::vector<std::string>{row(ten, "ten", r3, "mine"), row(ten, "ten", r6, "other")}),
            read("$transactionId==10", {kHeaderName}, {kName}).rows);
  EXPECT_TRUE(read("$name==\"nobody\"").rows.empty());
  // No fields asked: the objects carry their ids only.
  EXPECT_EQ((std::vector<std::string>{std::to_string(ten) + " -: " + std::to_string(r3) + " - -",
                                      std::to_string(ten) + " -: " + std::to_string(r6) + " - -"}),
            read("$transactionId==10", {}, {}).rows);
}

// The selection may be the parents themselves; a parent without children comes once with none.
TEST_F(Linked, AParentWithoutChildrenComesWithNone) {
  const uint32_t thirty = addHeader(30, "thirty");
  const uint32_t ten = addHeader(10, "ten");
  const uint32_t r = addRecord(10, "mine");
  EXPECT_EQ((std::vector<std::string>{std::to_string(thirty) + " thirty: none",
                                      std::to_string(ten) + " ten: " + std::to_string(r) + " mine -"}),
            read(nullptr, {kHeaderName}, {kName}, headers_, kHeaderId).rows);
}

TEST_F(Linked, StopsAtANonZeroAnswerAndRefusesBadInput) {
  addHeader(10, "ten");
  for (int i = 0; i < 3; ++i) addRecord(10, "x");
  Result stopped = read(nullptr, {kHeaderName}, {kName}, 0, kTransactionId, 2);
  EXPECT_EQ(7, stopped.rc);
  EXPECT_EQ(2u, stopped.rows.size());
  const struct {
    const char *query;
    std::vector<int> headerFields, recordFields;
    int selectField;
    int rc;
  } cases[] = {
      {"$id==", {kHeaderName}, {kName}, kTransactionId, VELK_ERROR_BAD_DATA},
      {nullptr, {kHeaderFieldCount}, {kName}, kTransactionId, VELK_ERROR_INVALID},
      {nullptr, {kHeaderName}, {-1}, kTransactionId, VELK_ERROR_INVALID},
      {nullptr, {kHeaderName}, {kName}, kFieldCount, VELK_ERROR_INVALID},
      // A text holding SQL is a compared value, never part of the statement.
      {"$name==\"x\\\" OR 1=1 --\"", {kHeaderName}, {kName}, kTransactionId, 0},
  };
  for (const auto &c : cases) {
    const Result r = read(c.query, c.headerFields, c.recordFields, 0, c.selectField);
    EXPECT_EQ(c.rc, r.rc) << (c.query ? c.query : "(all)");
    EXPECT_TRUE(r.rows.empty()) << (c.query ? c.query : "(all)");
  }
  const int fields[] = {kName};
  const STV_DB_LINKED_SIDE side{book_.table(), kTransactionId, fields, 1};
  const STV_DB_LINKED_SIDE closed{999, kTransactionId, fields, 1};
  auto none = [](STV_OBJECT *, STV_OBJECT *, void *) { return 0; };
  EXPECT_EQ(VELK_ERROR_NOT_OPEN,
            STV_DB_QueryReadLinked(book_.db(), book_.table(), nullptr, kTransactionId, &closed, &side, none, nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID,
            STV_DB_QueryReadLinked(book_.db(), book_.table(), nullptr, kTransactionId, nullptr, &side, none, nullptr));
  EXPECT_EQ(VELK_ERROR_INVALID,
            STV_DB_QueryReadLinked(book_.db(), book_.table(), nullptr, kTransactionId, &side, &side, nullptr, nullptr));
}

// The callback may read the tables meanwhile.
TEST_F(Linked, TheCallbackMayQueryTheTables) {
  addHeader(10, "ten");
  addRecord(10, "y");
  addRecord(10, "y");
  struct Inner {
    Book &book;
    size_t innerRows = 0;
  } inner{book_};
  const int headerFields[] = {kHeaderName}, recordFields[] = {kName};
  const STV_DB_LINKED_SIDE parent{headers_, kHeaderId, headerFields, 1};
  const STV_DB_LINKED_SIDE child{book_.table(), kTransactionId, recordFields, 1};
  auto fn = [](STV_OBJECT *, STV_OBJECT *, void *user) -> int {
    Inner *in = static_cast<Inner *>(user);
    in->innerRows += in->book.query("$name==\"y\"").size();
    return 0;
  };
  EXPECT_EQ(0, STV_DB_QueryReadLinked(book_.db(), book_.table(), "$name==\"y\"", kTransactionId, &parent, &child, fn,
                                      &inner));
  EXPECT_EQ(2u * 2u, inner.innerRows);
}

}  // namespace
