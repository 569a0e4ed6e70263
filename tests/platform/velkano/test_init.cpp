/*
 * Checks that initialisation is counted, so two VELK_Init calls take two VELK_Fini calls to undo,
 * and that a failed assertion ends the process.
 */
#include <gtest/gtest.h>
#include <velkano/error.h>
#include <velkano/init.h>

TEST(VelkInit, InitAndFiniAreCounted) {
  const int before = VELK_IsInitialised();
  ASSERT_EQ(0, VELK_Init());
  ASSERT_EQ(0, VELK_Init());
  EXPECT_EQ(before + 2, VELK_IsInitialised());
  EXPECT_EQ(0, VELK_Fini());
  EXPECT_EQ(before + 1, VELK_IsInitialised());
  EXPECT_EQ(0, VELK_Fini());
  EXPECT_EQ(before, VELK_IsInitialised());
}

TEST(VelkInit, FiniWithoutInitFails) {
  while (VELK_IsInitialised() > 0) VELK_Fini();
  EXPECT_EQ(VELK_ERROR_INVALID, VELK_Fini());
}

TEST(VelkInitDeathTest, AssertNamesTheExpressionAndFunction) {
  const char *p_struct = nullptr;
  EXPECT_DEATH(VELK_ASSERT(p_struct), "p_struct");
  // GoogleTest compiles each test into a method called TestBody, the function name expected here.
  EXPECT_DEATH(VELK_ASSERT(p_struct), "TestBody");
}
