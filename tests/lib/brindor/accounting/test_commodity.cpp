// Display path of commodities and the lookups by path and by code.
#include <engine/lib/book/be_commodity.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <velkano/buffer.h>
#include <velkano/error.h>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// The inputs come first, then the expected return code and the text expected behind "pre:".
struct PathCase {
  const char *code;
  const char *name;
  uint32_t id;
  int result;
  const char *path;
};

class CommodityPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(CommodityPath, AppendsDisplayPathAfterExistingText) {
  const PathCase &c = GetParam();
  Commodity commodity(BE_Commodity_new());
  BE_Commodity_SetCode(commodity.get(), c.code);
  BE_Commodity_SetName(commodity.get(), c.name);
  BE_Commodity_SetId(commodity.get(), c.id);
  // The symbol and the description are set to show that neither gets into the path.
  BE_Commodity_SetSymbol(commodity.get(), "$");
  BE_Commodity_SetDescription(commodity.get(), "ignored");
  Buffer buffer = newBuffer("pre:");
  EXPECT_EQ(c.result, BE_Commodity_PathToBuffer(commodity.get(), buffer.get()));
  EXPECT_EQ(std::string("pre:") + c.path, text(buffer.get()));
}

// The code comes first with the name in parentheses, and a missing part drops out along with its
// parentheses. The id appears only when both are missing, with a blank in front: " [7]". With id 0
// as well there is nothing to show, so the call reports an error and the buffer stays unchanged.
// Null and empty texts are treated alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommodityPath,
    ::testing::Values(PathCase{"EUR", "Euro", 3, 0, "EUR (Euro)"},
                      PathCase{"EUR", "", 3, 0, "EUR"},
                      PathCase{"EUR", nullptr, 0, 0, "EUR"},
                      PathCase{nullptr, "Euro", 3, 0, "Euro"},
                      PathCase{"", "Euro", 0, 0, "Euro"},
                      PathCase{nullptr, nullptr, 7, 0, " [7]"},
                      PathCase{"", "", 4294967295u, 0, " [4294967295]"},
                      PathCase{nullptr, nullptr, 0, VELK_ERROR_NO_DATA, ""}));

class CommodityList : public ::testing::Test {
protected:
  // The order matters, because the path lookup takes the first match: USD is the first entry and
  // EUR stands before EUX.
  void SetUp() override {
    add("USD", "US Dollar", 1);
    add("EUR", "Euro", 2);
    add("EUX", nullptr, 3);
    add(nullptr, nullptr, 0);
    add("", "Empty code", 5);
  }
  BE_COMMODITY *add(const char *code, const char *name, uint32_t id) {
    BE_COMMODITY *c = BE_Commodity_new();
    BE_Commodity_SetCode(c, code);
    BE_Commodity_SetName(c, name);
    BE_Commodity_SetId(c, id);
    BE_Commodity_List_Add(c, list.get());
    return c;
  }
  // Uses 999 for "not found", since 0 is the id of a commodity in this list.
  uint32_t idOfPath(const char *path) {
    BE_COMMODITY *c = BE_Commodity_List_GetByPath(list.get(), path);
    return c ? BE_Commodity_GetId(c) : 999;
  }
  CommodityListPtr list{BE_Commodity_List_new()};
};

// The given text has to begin the display path, not the other way round. "EU" begins both "EUR
// (Euro)" and "EUX" and finds the first, an empty text begins any path and finds USD, and a text
// longer than the path finds nothing. "Empty" matches the name, which leads the path where the
// code is empty.
TEST_F(CommodityList, PathLookupIsACaseInsensitivePrefixTest) {
  EXPECT_EQ(2u, idOfPath("eur (euro)"));
  EXPECT_EQ(2u, idOfPath("EU"));
  EXPECT_EQ(3u, idOfPath("EUX"));
  EXPECT_EQ(1u, idOfPath(""));
  EXPECT_EQ(999u, idOfPath("EUR (Euro) and more"));
  EXPECT_EQ(5u, idOfPath("Empty"));
}

// Null finds the entry without a code and "" the one with an empty code, although both look the
// same in a display path.
TEST_F(CommodityList, CodeLookupTellsNullFromEmpty) {
  BE_COMMODITY *byNull = BE_Commodity_List_GetByCode(list.get(), nullptr);
  ASSERT_NE(nullptr, byNull);
  EXPECT_EQ(0u, BE_Commodity_GetId(byNull));
  BE_COMMODITY *byEmpty = BE_Commodity_List_GetByCode(list.get(), "");
  ASSERT_NE(nullptr, byEmpty);
  EXPECT_EQ(5u, BE_Commodity_GetId(byEmpty));
  BE_COMMODITY *byCase = BE_Commodity_List_GetByCode(list.get(), "eur");
  ASSERT_NE(nullptr, byCase);
  EXPECT_EQ(2u, BE_Commodity_GetId(byCase));
}

// The empty text matches the first entry of a filled list, so here the null result comes from the
// list having none.
TEST(CommodityListEmpty, PathLookupFindsNothing) {
  CommodityListPtr list(BE_Commodity_List_new());
  EXPECT_EQ(nullptr, BE_Commodity_List_GetByPath(list.get(), ""));
}

}  // namespace
