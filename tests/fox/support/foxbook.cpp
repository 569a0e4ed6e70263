#include "foxbook.h"

#include <engine/lib/book/be_book_open.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>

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

brindortest::Book BookTest::openSecondHandle() {
  brindortest::Book other = newBook("dir://", "book");
  if (!other) return other;
  EXPECT_EQ(0, BE_Book_Open(other.get(), BE_BOOK_FLAGS_READWRITE));
  EXPECT_EQ(0, BE_Book_OpenTables(other.get(), BE_BOOK_FLAGS_READWRITE));
  return other;
}

uint32_t BookTest::addCurrency(const char *code, const char *symbol) {
  be::CommodityPtr c(BE_Commodity_new());
  BE_Commodity_SetCode(c.get(), code);
  BE_Commodity_SetSymbol(c.get(), symbol);
  EXPECT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
  return BE_Commodity_GetId(c.get());
}

std::string valueText(const STV_VALUE *v, const char *absent) {
  if (v == nullptr) return absent;
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

}  // namespace foxtest
