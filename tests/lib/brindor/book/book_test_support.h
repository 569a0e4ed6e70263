#pragma once
// A fresh user data folder with the engine started, books created in it, owning holders
// and a log recorder for the book tests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>
#include <velkano/date.h>
#include <velkano/logger.h>

#include "testsupport.h"

namespace booktest {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *p) const { FreeFn(p); }
};
template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

using Book = Owned<BE_BOOK, BE_Book_free>;
using Date = Owned<VELK_DATE, VELK_Date_free>;

inline Date date(const char *yyyymmdd) { return Date(VELK_Date_fromString(yyyymmdd)); }

// Records the log messages written while it lives.
class LogRecorder {
public:
  LogRecorder() {
    messages().clear();
    previous_ = VELK_Logger_SetHookFn(&record);
  }
  ~LogRecorder() { VELK_Logger_SetHookFn(previous_); }
  LogRecorder(const LogRecorder &) = delete;
  LogRecorder &operator=(const LogRecorder &) = delete;

  // Messages at level whose text contains part.
  int count(const std::string &part, int level) const {
    int n = 0;
    for (const auto &m : messages())
      if (m.first == level && m.second.find(part) != std::string::npos)
        n++;
    return n;
  }

private:
  static std::vector<std::pair<int, std::string>> &messages() {
    static std::vector<std::pair<int, std::string>> recorded;
    return recorded;
  }
  static void record(const char *, int level, const char *text) {
    messages().emplace_back(level, text ? text : "");
  }
  VELK_LOGGER_HOOK_FN previous_ = nullptr;
};

// A temporary user data folder with the engine and the object database started.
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
    if (db == nullptr)
      return Book();
    Book book(BE_Book_new(db));
    STV_DB_free(db);  // the book holds its own reference
    return book;
  }

  // Creates the book, opens it read-write, creates every table of the creation order
  // inside one edit and opens them all.
  Book createFullBook(const std::string &scheme = "dir://", const std::string &name = "book") {
    Book book = newBook(scheme, name);
    EXPECT_EQ(0, BE_Book_Create(book.get(), 0));
    EXPECT_EQ(0, BE_Book_Open(book.get(), BE_BOOK_FLAGS_READWRITE));
    EXPECT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
    const int *types = BE_Book_GetTableIdList(book.get());
    for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
      EXPECT_EQ(0, BE_Book_CreateTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE)) << types[i];
    EXPECT_EQ(0, BE_Book_EndEdit(book.get(), 0));
    for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
      EXPECT_EQ(0, BE_Book_OpenTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE)) << types[i];
    return book;
  }

  testsupport::TempHome home_;
};

}  // namespace booktest
