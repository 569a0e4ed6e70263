// Linked reads: the parents a selection names through an id field, each once with all of its
// children, read by one statement; only the asked fields, errors for bad input. Read in parts
// by several threads, the parts together give what the whole read gives, from one state; the
// read connections of parts given back with the memory.
#include "stvtest.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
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

  // The rows of a read in parts, part by part (each part's rows written by one thread only).
  struct Parts {
    std::vector<std::vector<std::string>> rows;
    int rc = 0;
    std::vector<std::string> joined() const {
      std::vector<std::string> all;
      for (const auto &part : rows) all.insert(all.end(), part.begin(), part.end());
      return all;
    }
    size_t partsWithRows() const {
      size_t n = 0;
      for (const auto &part : rows) n += !part.empty();
      return n;
    }
  };
  // Reads the headers the records that query selects name, with every record of each, in
  // parts; calls during(part) at every row (its non-zero answer ends the read).
  template <typename During>
  Parts readParts(const char *query, uint32_t parts, uint32_t minPerPart, During during) {
    struct Seen {
      Parts result;
      During &during;
    } seen{{std::vector<std::vector<std::string>>(parts), 0}, during};
    const int headerFields[] = {kHeaderName}, recordFields[] = {kName};
    const STV_DB_LINKED_SIDE parent{headers_, kHeaderId, headerFields, 1};
    const STV_DB_LINKED_SIDE child{book_.table(), kTransactionId, recordFields, 1};
    auto fn = [](uint32_t part, STV_OBJECT *p, STV_OBJECT *c, void *user) -> int {
      Seen *s = static_cast<Seen *>(user);
      std::string row = std::to_string(STV_Object_GetObjectId(p)) + " " + field(p, kHeaderName) + ":";
      row += c ? " " + std::to_string(STV_Object_GetObjectId(c)) + " " + field(c, kName) + " -" : " none";
      s->result.rows.at(part).push_back(row);
      return s->during(part);
    };
    seen.result.rc = STV_DB_QueryReadLinkedParts(book_.db(), book_.table(), query, kTransactionId, &parent, &child,
                                                 parts, minPerPart, fn, &seen);
    return seen.result;
  }
  Parts readParts(const char *query, uint32_t parts, uint32_t minPerPart) {
    auto none = [](uint32_t) { return 0; };
    return readParts(query, parts, minPerPart, none);
  }
  // Forty headers and two hundred records in one edit, half of them "mine": header h is named
  // by the records around the 5h-th and by one far from them; every tenth record names a
  // header that is missing.
  void addManyRecords() {
    for (int64_t h = 1; h <= 40; ++h) addHeader(h, ("h" + std::to_string(h)).c_str());
    ASSERT_EQ(0, STV_DB_BeginEdit(book_.db(), 0));
    for (int i = 0; i < 200; ++i) {
      stv::ObjectPtr object = MakeObject(book_.table(), 0, kFieldCount);
      STV_Object_SetFieldInt64(object.get(), kTransactionId, i % 10 == 9 ? 99 : i % 10 == 4 ? 40 - i / 5 : i / 5 + 1);
      STV_Object_SetFieldString(object.get(), kName, i % 2 ? "mine" : "other");
      ASSERT_EQ(0, STV_DB_AddObject(book_.db(), book_.table(), object.get()));
      recordIds_.push_back(STV_Object_GetObjectId(object.get()));
    }
    ASSERT_EQ(0, STV_DB_EndEdit(book_.db(), 0));
  }

  Book book_;
  uint32_t headers_ = 0;
  std::vector<uint32_t> recordIds_;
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

// Selected records that name their parents out of the parents' id order, each parent more
// than once: every parent still comes once, at the first record that names it, whole or in parts.
TEST_F(Linked, ParentsNamedOutOfOrderComeOnceEach) {
  const uint32_t first = addHeader(1, "first"), second = addHeader(2, "second"), third = addHeader(3, "third");
  std::vector<uint32_t> r;
  for (int64_t id : {3, 1, 2, 1, 3, 2, 1}) r.push_back(addRecord(id, "mine"));
  auto rows = [](uint32_t parent, const char *name, std::initializer_list<uint32_t> children, const char *idField) {
    std::vector<std::string> out;
    for (uint32_t c : children)
      out.push_back(std::to_string(parent) + " " + name + ": " + std::to_string(c) + " mine " + idField);
    return out;
  };
  std::vector<std::string> expected;
  for (const auto &part : {rows(third, "third", {r[0], r[4]}, "-"), rows(first, "first", {r[1], r[3], r[6]}, "-"),
                           rows(second, "second", {r[2], r[5]}, "-")})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(expected, read(nullptr).rows);
  EXPECT_EQ(expected, readParts(nullptr, 3, 1).joined());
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

// Cut into parts read by several threads, the parts together are the whole read: a header
// named by records of several parts comes once, in the part of the first of them.
TEST_F(Linked, PartsTogetherGiveTheWholeRead) {
  addManyRecords();
  const struct {
    const char *query;
    uint32_t parts, minPerPart;
  } cases[] = {
      {nullptr, 32, 1},
      {"$name==\"mine\"", 32, 1},
      {"$name==\"mine\"", 3, 10},
      {"$transactionId==7", 8, 1},
      {"$name==\"nobody\"", 8, 1},
  };
  for (const auto &c : cases) {
    const std::string label = c.query ? c.query : "(all)";
    const Result whole = read(c.query, {kHeaderName}, {kName}, 0, kTransactionId, 100000);
    const Parts parts = readParts(c.query, c.parts, c.minPerPart);
    EXPECT_EQ(0, parts.rc) << label;
    EXPECT_EQ(whole.rows, parts.joined()) << label;
    if (whole.rows.size() > 20) EXPECT_GT(parts.partsWithRows(), 1u) << label;
  }
}

// The read is not cut where parts could not see the state the handle sees, or where the
// selection is small: all of it comes in part 0, and a writer at work is not waited for.
TEST_F(Linked, ReadsWholeWherePartsCannotBeUsed) {
  addManyRecords();
  const std::vector<std::string> whole =
      read("$name==\"mine\"", {kHeaderName}, {kName}, 0, kTransactionId, 100000).rows;
  auto inPartZero = [&](const char *label) {
    const Parts parts = readParts("$name==\"mine\"", 8, 1);
    EXPECT_EQ(0, parts.rc) << label;
    EXPECT_EQ(whole, parts.rows[0]) << label;
    EXPECT_EQ(whole, parts.joined()) << label;
  };
  {
    const Parts small = readParts("$name==\"mine\"", 8, 51);  // 100 selected, fewer than twice 51
    EXPECT_EQ(whole, small.rows[0]);
  }
  ASSERT_EQ(0, STV_DB_BeginEdit(book_.db(), 0));
  inPartZero("inside an edit");
  ASSERT_EQ(0, STV_DB_EndEdit(book_.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginRead(book_.db()));
  inPartZero("inside a held read");
  ASSERT_EQ(0, STV_DB_EndRead(book_.db()));
  sqlite3 *writer = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(book_.path().c_str(), &writer));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  inPartZero("while another connection writes");
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  book_.reopen(STV_DB_FLAG_READ);
  ASSERT_EQ(0, STV_DB_OpenTable(book_.db(), "headers", STV_DB_FLAG_READ, &headers_));
  inPartZero("opened read-only");
}

// Every part reads the state of the start: a change another handle makes while the parts are
// read is in none of them. A non-zero answer ends the read with it.
TEST_F(Linked, PartsSeeOneStateAndStopAtANonZeroAnswer) {
  addManyRecords();
  const std::vector<std::string> before = read(nullptr, {kHeaderName}, {kName}, 0, kTransactionId, 100000).rows;
  DbPtr other = Factory(book_.url());
  ASSERT_EQ(0, STV_DB_Open(other.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE));
  uint32_t otherTable = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(other.get(), "records", STV_DB_FLAG_READ | STV_DB_FLAG_WRITE, &otherTable));
  // At the first row read, the other handle renames a record the last part reads.
  std::atomic<bool> changed{false};
  auto change = [&](uint32_t) {
    if (changed.exchange(true)) return 0;
    STV_OBJECT *raw = nullptr;
    EXPECT_EQ(0, STV_DB_ReadObject(other.get(), otherTable, recordIds_[198], &raw));
    stv::ObjectPtr last(raw);
    STV_Object_SetFieldString(last.get(), kName, "renamed");
    EXPECT_EQ(0, STV_DB_BeginEdit(other.get(), 0));
    EXPECT_EQ(0, STV_DB_WriteObject(other.get(), last.get()));
    EXPECT_EQ(0, STV_DB_EndEdit(other.get(), 0));
    return 0;
  };
  const Parts parts = readParts(nullptr, 32, 1, change);
  EXPECT_EQ(0, parts.rc);
  EXPECT_EQ(before, parts.joined());
  EXPECT_NE(before, read(nullptr, {kHeaderName}, {kName}, 0, kTransactionId, 100000).rows);

  auto stopInPartThree = [](uint32_t part) { return part == 3 ? 7 : 0; };
  EXPECT_EQ(7, readParts(nullptr, 32, 1, stopInPartThree).rc);
}

// What a read in parts leaves, its read connections first, goes with STV_DB_ReleaseMemory; the
// next read in parts opens them again and reads the same. Without threads nothing is opened.
TEST_F(Linked, ReleasingMemoryClosesTheReadConnectionsOfPartsUntilTheNextRead) {
  addManyRecords();
  const std::vector<std::string> whole = read(nullptr, {kHeaderName}, {kName}, 0, kTransactionId, 100000).rows;
  const int opened = std::min(8, static_cast<int>(std::thread::hardware_concurrency()));
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    EXPECT_EQ(whole, readParts(nullptr, 32, 1).joined());
    EXPECT_EQ(opened > 1 ? opened : 0, STV_DB_ReleaseMemory(book_.db()));
    EXPECT_EQ(0, STV_DB_ReleaseMemory(book_.db()));
    EXPECT_EQ(whole, read(nullptr, {kHeaderName}, {kName}, 0, kTransactionId, 100000).rows);
  }
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_ReleaseMemory(nullptr));
}

// The fields of a large selection read in parts: the parts in order give what the whole read
// gives (every selected object once, in id order, with the asked fields), several parts where
// the selection is large enough, all in part 0 where it is small or inside an edit; a
// non-zero answer ends the read with it.
TEST_F(Linked, FieldsInPartsTogetherGiveTheWholeRead) {
  addManyRecords();
  auto whole = [&](const char *query) {
    std::vector<std::string> rows;
    const int fields[] = {kName, kTransactionId};
    auto fn = [](STV_OBJECT *o, void *user) -> int {
      int64_t link = 0;
      STV_Object_GetFieldInt64(o, kTransactionId, &link);
      static_cast<std::vector<std::string> *>(user)->push_back(std::to_string(STV_Object_GetObjectId(o)) + " " +
                                                               field(o, kName) + " " + std::to_string(link));
      return 0;
    };
    EXPECT_EQ(0, STV_DB_QueryReadFields(book_.db(), book_.table(), query, fields, 2, fn, &rows));
    return rows;
  };
  struct Seen {
    Parts result;
    int stopInPart;
  };
  auto inParts = [&](const char *query, uint32_t parts, uint32_t minPerPart, int stopInPart = -1) {
    Seen seen{{std::vector<std::vector<std::string>>(parts), 0}, stopInPart};
    const int fields[] = {kName, kTransactionId};
    auto fn = [](uint32_t part, STV_OBJECT *o, void *user) -> int {
      Seen *s = static_cast<Seen *>(user);
      int64_t link = 0;
      STV_Object_GetFieldInt64(o, kTransactionId, &link);
      s->result.rows.at(part).push_back(std::to_string(STV_Object_GetObjectId(o)) + " " + field(o, kName) + " " +
                                        std::to_string(link));
      return static_cast<int>(part) == s->stopInPart ? 7 : 0;
    };
    seen.result.rc =
        STV_DB_QueryReadFieldsInParts(book_.db(), book_.table(), query, fields, 2, parts, minPerPart, fn, &seen);
    return seen.result;
  };
  const struct {
    const char *query;
    uint32_t parts, minPerPart;
    bool cut;
  } cases[] = {
      {nullptr, 32, 1, true},
      {"$name==\"mine\"", 7, 1, true},
      {"$transactionId>=20", 3, 10, true},
      {"$name==\"mine\"", 8, 51, false},
      {"$name==\"nobody\"", 8, 1, false},
  };
  for (const auto &c : cases) {
    const std::string label = c.query ? c.query : "(all)";
    const std::vector<std::string> all = whole(c.query);
    const Parts parts = inParts(c.query, c.parts, c.minPerPart);
    EXPECT_EQ(0, parts.rc) << label;
    EXPECT_EQ(all, parts.joined()) << label;
    EXPECT_EQ(c.cut, parts.partsWithRows() > 1) << label;
  }
  ASSERT_EQ(0, STV_DB_BeginEdit(book_.db(), 0));
  EXPECT_EQ(whole(nullptr), inParts(nullptr, 8, 1).rows[0]) << "inside an edit";
  ASSERT_EQ(0, STV_DB_EndEdit(book_.db(), 0));
  EXPECT_EQ(7, inParts(nullptr, 32, 1, 3).rc);
  // Read again after the readers closed: the same rows.
  EXPECT_EQ(whole(nullptr), inParts(nullptr, 32, 1).joined());
  const int unknown[] = {kFieldCount + 5};
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_QueryReadFieldsInParts(
                                    book_.db(), book_.table(), nullptr, unknown, 1, 8, 1,
                                    [](uint32_t, STV_OBJECT *, void *) { return 0; }, nullptr));
}

}  // namespace
