#pragma once
// A book in a fresh user data folder for the business tests that store records.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <strovia/strovia.h>

#include "business_test_support.h"
#include "testsupport.h"

namespace biztest {

using Book = Owned<BE_BOOK, BE_Book_free>;

// Starts the engine on a temporary user data folder and creates a book holding the given
// table types (plus the id counters), open for reading and writing.
class BookTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(0, STV_Init());
    ASSERT_EQ(0, BE_Init(nullptr));
  }
  void TearDown() override {
    book_.reset();
    BE_Fini();
    STV_Fini();
  }

  void createBook(std::initializer_list<int> tableTypes) {
    STV_DB *db = nullptr;
    ASSERT_EQ(0, STV_DbFactory(("file://" + home_.file("book.db")).c_str(), &db));
    book_.reset(BE_Book_new(db));
    STV_DB_free(db);  // the book holds its own reference
    ASSERT_EQ(0, BE_Book_Create(book_.get(), 0));
    ASSERT_EQ(0, BE_Book_Open(book_.get(), BE_BOOK_FLAGS_READWRITE));
    ASSERT_EQ(0, BE_Book_BeginEdit(book_.get(), 0));
    ASSERT_EQ(0, BE_Book_CreateTable(book_.get(), BE_BOOK_TABLE_TYPE_IDCOUNTER, 0));
    for (int type : tableTypes) ASSERT_EQ(0, BE_Book_CreateTable(book_.get(), type, 0)) << type;
    ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), 0));
    ASSERT_EQ(0, BE_Book_OpenTable(book_.get(), BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_FLAGS_READWRITE));
    for (int type : tableTypes)
      ASSERT_EQ(0, BE_Book_OpenTable(book_.get(), type, BE_BOOK_FLAGS_READWRITE)) << type;
  }

  BE_BOOK *book() { return book_.get(); }

  testsupport::TempHome home_;
  Book book_;
};

}  // namespace biztest
