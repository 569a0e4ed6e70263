// Document numbers: base-23 seconds since 2010-01-01 UTC with a check character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <engine/lib/business/be_idgen.h>
#include <velkano/error.h>
#include <velkano/vtime.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

using TimePtr = velk::TimePtr;

class IdGen : public ::testing::Test {
protected:
  void TearDown() override { VELK_Time_SetFakeNow(nullptr); }
  static void setNowUtc(const char *text) {
    TimePtr now(VELK_Time_fromUtcString(text, "YYYYMMDD-hh:mm:ss"));
    ASSERT_NE(now, nullptr);
    VELK_Time_SetFakeNow(now.get());
  }
  static std::string makeId(const char *prefix, const char *initial = "") {
    Buffer buf = newBuffer(initial);
    EXPECT_EQ(BE_IdGen_MkId(prefix, buf.get()), 0);
    return text(buf);
  }
};

TEST_F(IdGen, MakesIdsOfKnownTimes) {
  struct Case {
    const char *nowUtc;
    const char *prefix;
    const char *expected;
  };
  for (const Case &c : {Case{"20100101-00:00:00", nullptr, "CF"}, Case{"20100101-00:00:01", "", "EC"},
                        Case{"20100101-00:00:23", nullptr, "ECF"}, Case{"20200101-00:00:00", nullptr, "FGCTSLQ6"},
                        // R and E count in the check sum, the hyphen does not.
                        Case{"20200101-00:00:00", "RE-", "RE-FGCTSLQL"},
                        // A clock before the epoch counts as the epoch.
                        Case{"20091231-23:59:59", nullptr, "CF"}}) {
    SCOPED_TRACE(c.nowUtc);
    setNowUtc(c.nowUtc);
    EXPECT_EQ(makeId(c.prefix), c.expected);
  }
}

TEST_F(IdGen, AppendsAfterBufferContentAndRepeatsWithinOneSecond) {
  setNowUtc("20200101-00:00:00");
  EXPECT_EQ(makeId("RE-", "No. "), "No. RE-FGCTSLQL");
  EXPECT_EQ(makeId("RE-"), makeId("RE-"));
}

TEST_F(IdGen, FreshIdsPassTheirCheck) {
  setNowUtc("20261214-10:11:12");
  for (const char *prefix : {"", "A", "RE-", "LS_", "xyz"}) {
    const std::string id = makeId(prefix);
    EXPECT_EQ(BE_IdGen_CheckId(id.c_str()), 0) << id;
  }
}

// The check sums character codes modulo 23, so it finds every change of one alphabet
// character before the check character except to the one whose code differs by 23
// (C/Z, J/3, L/5, P/9).
TEST_F(IdGen, CheckFindsChangedAlphabetCharacters) {
  const std::string valid = "RE-FGCTSLQL";
  const std::string alphabet = "CEFGHJKLPQRSTWXYZ235679";
  ASSERT_EQ(BE_IdGen_CheckId(valid.c_str()), 0);
  for (size_t pos = 0; pos < valid.size(); pos++) {
    if (valid[pos] == '-') continue;
    for (char replacement : alphabet) {
      if (replacement == valid[pos]) continue;
      std::string changed = valid;
      changed[pos] = replacement;
      const bool twins = pos + 1 < valid.size() && std::abs(replacement - valid[pos]) == 23;
      EXPECT_EQ(BE_IdGen_CheckId(changed.c_str()), twins ? 0 : VELK_ERROR_BAD_DATA) << changed;
    }
  }
}

TEST_F(IdGen, CharactersOutsideTheAlphabetDoNotCount) {
  EXPECT_EQ(BE_IdGen_CheckId("RE+FGCTSLQL"), 0);
  EXPECT_EQ(BE_IdGen_CheckId("R/E-FGCTSLQL"), 0);
}

TEST_F(IdGen, InvalidIdsAreLogged) {
  LogCapture log;
  EXPECT_EQ(BE_IdGen_CheckId("FGCTSLQ7"), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Id [FGCTSLQ7] is invalid"), 1);
  EXPECT_EQ(BE_IdGen_CheckId(""), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(BE_IdGen_CheckId(nullptr), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "is invalid"), 3);
}

}  // namespace
