#pragma once
// A book in a fresh user data folder for the business tests that store records.
#include <initializer_list>
#include <vector>

#include "business_test_support.h"

namespace biztest {

// Starts the engine on a temporary user data folder and creates a book holding the given
// table types (plus the id counters), open for reading and writing.
class BookTest : public EngineTest {
protected:
  void TearDown() override {
    book_.reset();
    EngineTest::TearDown();
  }

  void createBook(std::initializer_list<int> tableTypes) {
    std::vector<int> types{BE_BOOK_TABLE_TYPE_IDCOUNTER};
    types.insert(types.end(), tableTypes);
    book_ = EngineTest::createBook("file://", "book.db", types);
    ASSERT_TRUE(book_);
  }

  BE_BOOK *book() { return book_.get(); }

  Book book_;
};

}  // namespace biztest
