// The rules of a book's currencies kept by the engine inside the store's own edit, for every
// program: a code names one currency (letter case ignored), and a currency a record names is
// not deleted, also when another program booked that record after the deleting one read it.
#include <string>

#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <strovia/db.h>
#include <velkano/error.h>

#include "book_test_support.h"

using booktest::Book, booktest::Commodity, booktest::Split;

namespace {

class BookCurrencies : public booktest::FullBookTest {
protected:
  Commodity currency(const char *code) {
    Commodity c(BE_Commodity_new());
    BE_Commodity_SetCode(c.get(), code);
    BE_Commodity_SetName(c.get(), code);
    return c;
  }
  int currencyCount() {
    be::CommodityListPtr list(BE_Commodity_List_new());
    BE_Book_ReadCommodityList(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, list.get());
    return static_cast<int>(BE_Commodity_List_GetCount(list.get()));
  }
};

}  // namespace

TEST_F(BookCurrencies, ACodeNamesOneCurrency) {
  Commodity chf = currency("CHF");
  ASSERT_EQ(0, BE_Book_StoreCurrency(book_.get(), chf.get(), nullptr, 1));
  Commodity eur = currency("EUR");
  ASSERT_EQ(0, BE_Book_StoreCurrency(book_.get(), eur.get(), nullptr, 1));
  const struct {
    const char *name;
    const char *code;
    bool renameEuro;  // else a new currency
    int expected;
  } cases[] = {
      {"a new currency of a code the book has", "CHF", false, VELK_ERROR_FOUND},
      {"the same code in other letters", "chf", false, VELK_ERROR_FOUND},
      {"a currency renamed to another's code", "CHF", true, VELK_ERROR_FOUND},
      {"a currency keeping its own code", "EUR", true, 0},
      {"a currency given a code nobody has", "EUX", true, 0},
      {"a new currency of a new code", "GBP", false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const int before = currencyCount();
    int rv = 0;
    if (c.renameEuro) {
      Commodity base(BE_Commodity_dup(eur.get()));
      Commodity edited(BE_Commodity_dup(eur.get()));
      BE_Commodity_SetCode(edited.get(), c.code);
      rv = BE_Book_StoreCurrency(book_.get(), edited.get(), base.get(), 1);
      if (rv == 0) eur.reset(BE_Commodity_dup(edited.get()));
    } else {
      Commodity added = currency(c.code);
      rv = BE_Book_StoreCurrency(book_.get(), added.get(), nullptr, 1);
    }
    EXPECT_EQ(c.expected, rv);
    EXPECT_EQ(before + (!c.renameEuro && c.expected == 0 ? 1 : 0), currencyCount());
  }
}

// Program A reads the currency and asks to delete it; program B books a split in it in
// between: A's delete is refused inside its edit, and B's split keeps its currency.
TEST_F(BookCurrencies, ACurrencyAnotherProgramBookedMeanwhileIsNotDeleted) {
  Commodity chf = currency("CHF");
  ASSERT_EQ(0, BE_Book_StoreCurrency(book_.get(), chf.get(), nullptr, 1));
  Commodity shown(BE_Commodity_dup(chf.get()));
  Book other = otherProgram();
  ASSERT_TRUE(other);
  Split split(BE_Split_new());
  BE_Split_SetCommodityId(split.get(), BE_Commodity_GetId(chf.get()));
  ASSERT_EQ(0, BE_Book_AddSplit(other.get(), BE_BOOK_TABLE_TYPE_SPLIT, split.get(), 1));
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_StoreCurrency(book_.get(), nullptr, shown.get(), 1));
  EXPECT_EQ(1, currencyCount());
  // Once nothing names it, the same delete goes through.
  ASSERT_EQ(0, BE_Book_DeleteSplit(other.get(), BE_BOOK_TABLE_TYPE_SPLIT, split.get(), 1));
  EXPECT_EQ(0, BE_Book_StoreCurrency(book_.get(), nullptr, shown.get(), 1));
  EXPECT_EQ(0, currencyCount());
  BE_Book_Close(other.get(), 0);
}
