#pragma once
// Helpers shared by the engine's tests: owning holders released with a type's free
// function, short conversions between values, dates, buffers and texts, a log capture and a
// fixture that starts the engine on a temporary user data folder and makes books in it.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/holders.h>
#include <strovia/strovia.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include "testsupport.h"

namespace brindortest {

// An owning pointer released with the given free function.
using velk::Owned;

using Buffer = velk::BufferPtr;
using Value = stv::ValuePtr;
using Date = velk::DatePtr;
using DbNode = velk::DbNodePtr;
using XmlNode = velk::XmlNodePtr;
using Object = stv::ObjectPtr;
using Book = be::BookPtr;
// Records that tests of several areas hold.
using Commodity = be::CommodityPtr;
using Account = be::AccountPtr;
using AccountTree = be::AccountTreePtr;
using Price = be::PricePtr;
using Statement = be::StatementPtr;
using Transaction = be::TransactionPtr;
using Split = be::SplitPtr;
using Partner = be::PartnerPtr;
using Job = be::JobPtr;

inline Buffer newBuffer(const char *initial = "") {
  Buffer b(VELK_Buffer_new(nullptr, 64, 0, 0));
  VELK_Buffer_AppendString(b.get(), initial);
  return b;
}
inline std::string text(const VELK_BUFFER *b) {
  return std::string(VELK_Buffer_GetStart(b), VELK_Buffer_GetUsedBytes(b));
}
inline std::string text(const Buffer &b) { return text(b.get()); }

// A value from its text; NULL for NULL.
inline Value value(const char *text) { return Value(text ? STV_Value_fromString(text) : nullptr); }
// A date from its "YYYYMMDD" text.
inline Date date(const char *yyyymmdd) { return Date(VELK_Date_fromString(yyyymmdd)); }

// The exact text of a value, "<null>" for NULL.
inline std::string text(const STV_VALUE *v) {
  if (!v) return "<null>";
  Buffer b = newBuffer();
  STV_Value_toString(v, b.get());
  return text(b.get());
}
// The exact text of the value of a decimal text, to compare with the text of a value.
inline std::string valueText(const char *decimal) { return text(value(decimal).get()); }
// A currency with the code and the smallest unit 0.01, as a sound book holds it.
inline be::CommodityPtr newCurrency(const char *code) {
  be::CommodityPtr c(BE_Commodity_new());
  BE_Commodity_SetCode(c.get(), code);
  BE_Commodity_SetSmallestUnit(c.get(), value("0.01").get());
  return c;
}

// The day text of a date, "<null>" for NULL.
inline std::string text(const VELK_DATE *d) { return d ? VELK_Date_GetString(d) : "<null>"; }
// A text member for comparisons, "<null>" for NULL.
inline std::string text(const char *s) { return s ? s : "<null>"; }

// The partner with that id as read from the book, with its addresses, bank accounts and rules.
inline Partner readPartnerWithSubObjects(BE_BOOK *book, uint32_t id) {
  BE_PARTNER *raw = nullptr;
  EXPECT_EQ(0, BE_Book_ReadPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, id, &raw));
  Partner p(raw);
  if (p) {
    EXPECT_EQ(0, BE_Book_ReadPartnerSubObjects(book, p.get()));
  }
  return p;
}

// Collects the messages logged while it lives; the previous hook is restored afterwards.
class LogCapture {
public:
  LogCapture() : outer_(current()) {
    current() = this;
    previous_ = VELK_Logger_SetHookFn(&LogCapture::hook);
  }
  ~LogCapture() {
    VELK_Logger_SetHookFn(previous_);
    current() = outer_;
  }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // Number of messages at level whose text contains part.
  int count(int level, const std::string &part) const {
    int n = 0;
    for (const auto &[l, t] : lines_)
      if (l == level && t.find(part) != std::string::npos) n++;
    return n;
  }
  bool contains(int level, const std::string &part) const { return count(level, part) > 0; }
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }

private:
  static LogCapture *&current() {
    static LogCapture *c = nullptr;
    return c;
  }
  static void hook(const char *, int level, const char *text) {
    if (current()) current()->lines_.emplace_back(level, text ? text : "");
  }
  LogCapture *outer_;
  VELK_LOGGER_HOOK_FN previous_ = nullptr;
  std::vector<std::pair<int, std::string>> lines_;
};

// A temporary user data folder with the object database and the engine started.
class EngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, STV_Init());
    ASSERT_EQ(0, BE_Init(nullptr));
  }
  void TearDown() override {
    BE_Fini();
    STV_Fini();
  }

  // A new, unopened book at "<scheme><home>/<name>".
  Book newBook(const std::string &scheme, const std::string &name = "book") {
    STV_DB *db = nullptr;
    EXPECT_EQ(0, STV_DbFactory((scheme + home_.file(name)).c_str(), &db));
    if (db == nullptr) return Book();
    Book book(BE_Book_new(db));
    STV_DB_free(db);  // the book holds its own reference
    return book;
  }

  // Creates the book, opens it read-write, creates the tables inside one edit and opens them.
  // A folder book ("dir://") is a copy of the program's first book of those table types (made
  // the same way, see placeMadeBook), opened and its tables opened as any book.
  template <typename TableTypes>
  Book createBook(const std::string &scheme, const std::string &name, const TableTypes &tableTypes) {
    const bool copied = scheme == "dir://" && placeMadeBook(name, tableTypes);
    Book book = newBook(scheme, name);
    if (!book) return book;
    if (!copied) {
      EXPECT_EQ(0, BE_Book_Create(book.get(), 0));
      EXPECT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
      EXPECT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
      for (int type : tableTypes)
        EXPECT_EQ(0, BE_Book_CreateTable(book.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
      EXPECT_EQ(0, BE_Book_EndEdit(book.get(), 0));
    } else {
      EXPECT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
    }
    for (int type : tableTypes)
      EXPECT_EQ(0, BE_Book_OpenTable(book.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
    return book;
  }

  Book createBook(const std::string &scheme, const std::string &name,
                  std::initializer_list<int> tableTypes) {
    return createBook<std::initializer_list<int>>(scheme, name, tableTypes);
  }

  // The folder "<home>/<name>" gets a closed book with the table types: a copy of the database
  // file of the program's first such book, which the engine made as createBook does (create,
  // the tables in one edit) in a folder kept until the program ends. A book's creation waits
  // for the disk several times; a copy spares each further case that wait and still opens,
  // reads and writes the book through the engine → false when the first book failed.
  template <typename TableTypes>
  bool placeMadeBook(const std::string &name, const TableTypes &tableTypes) {
    const std::vector<int> types(std::begin(tableTypes), std::end(tableTypes));
    static std::map<std::vector<int>, std::unique_ptr<testsupport::TempDir>> made;
    auto found = made.find(types);
    if (found == made.end()) {
      auto folder = std::make_unique<testsupport::TempDir>();
      if (!makeBookIn(folder->file("book"), types)) return false;
      found = made.emplace(types, std::move(folder)).first;
    }
    std::error_code ec;
    std::filesystem::create_directories(home_.file(name), ec);
    std::filesystem::permissions(home_.file(name), std::filesystem::perms::owner_all, ec);
    std::filesystem::copy_file(found->second->file("book/strovia.db"), home_.file(name + "/strovia.db"), ec);
    EXPECT_FALSE(ec) << ec.message();
    return !ec;
  }

  testsupport::TempHome home_;

private:
  static bool makeBookIn(const std::string &folder, const std::vector<int> &types) {
    STV_DB *db = nullptr;
    if (STV_DbFactory(("dir://" + folder).c_str(), &db) < 0 || db == nullptr) return false;
    Book book(BE_Book_new(db));
    STV_DB_free(db);
    bool ok = BE_Book_Create(book.get(), 0) == 0 && BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE) == 0 &&
              BE_Book_BeginEdit(book.get(), 0) == 0;
    for (int type : types) ok = ok && BE_Book_CreateTable(book.get(), type, BE_BOOK_FLAGS_READWRITE) == 0;
    ok = ok && BE_Book_EndEdit(book.get(), 0) == 0;
    return BE_Book_Close(book.get(), 0) == 0 && ok;
  }
};

}  // namespace brindortest
