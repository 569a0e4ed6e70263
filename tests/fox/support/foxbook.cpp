#include "foxbook.h"

#include <engine/lib/book/be_book.h>

namespace foxtest {

std::vector<int> allTableTypes() {
  std::vector<int> types;
  for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++) types.push_back(*t);
  return types;
}

void BookTest::SetUp() {
  FoxTest::SetUp();
  app()->setBanking(ZV_Banking_new("Brindor", home_.file("zentavo").c_str(), 0));
  ASSERT_EQ(0, ZV_Banking_Init(app()->getBanking()));
}

void BookTest::TearDown() {
  app()->setBook(nullptr);
  book_.reset();
  ZV_Banking_Fini(app()->getBanking());
  ZV_Banking_free(app()->getBanking());
  app()->setBanking(nullptr);
  FoxTest::TearDown();
}

void BookTest::openBook() {
  book_ = createBook("dir://", "book", allTableTypes());
  app()->setBook(book_.get());
}

}  // namespace foxtest
