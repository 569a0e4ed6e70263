#include "foxtest.h"


namespace foxtest {

FF_App *app() {
  static const bool factorySet = [] {
    guitest::setAppFactory([](const FXString &name) -> FXXApp * { return new FF_App(name, name); });
    return true;
  }();
  (void)factorySet;
  return static_cast<FF_App *>(guitest::app());
}

void FoxTest::SetUp() {
  brindortest::EngineTest::SetUp();
  app()->setBanking(ZV_Banking_new("Brindor", home_.file("zentavo").c_str(), 0));
  ASSERT_EQ(0, ZV_Banking_Init(app()->getBanking()));
}

void FoxTest::TearDown() {
  app()->setBook(nullptr);
  book_.reset();
  ZV_Banking_Fini(app()->getBanking());
  ZV_Banking_free(app()->getBanking());
  app()->setBanking(nullptr);
  brindortest::EngineTest::TearDown();
}

std::vector<int> allTableTypes() {
  std::vector<int> types;
  for (const int *t = BE_Book_GetTableIdList(nullptr); *t != BE_BOOK_TABLE_TYPE_END; t++) types.push_back(*t);
  return types;
}

void FoxTest::openBook() {
  book_ = createBook("dir://", "book", allTableTypes());
  app()->setBook(book_.get());
}

}  // namespace foxtest
