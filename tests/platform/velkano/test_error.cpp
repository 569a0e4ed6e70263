/*
 * Checks that error codes from two families turn into fixed texts, that an unknown code shows its
 * number, and that a null buffer is refused.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>

#include <string>

TEST(VelkError, KnownAndUnknownCodesHaveTexts) {
  char buf[256];
  ASSERT_EQ(0, VELK_Error_ToString(VELK_ERROR_NOT_FOUND, buf, sizeof buf));
  EXPECT_EQ(std::string("not found"), buf);
  ASSERT_EQ(0, VELK_Error_ToString(STV_ERROR_CHANGED, buf, sizeof buf));
  EXPECT_EQ(std::string("changed since it was read"), buf);
  ASSERT_EQ(0, VELK_Error_ToString(-9999, buf, sizeof buf));
  EXPECT_EQ(std::string("unknown error (-9999)"), buf);
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Error_ToString(0, nullptr, 10));
}
