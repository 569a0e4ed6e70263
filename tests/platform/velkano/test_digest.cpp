/*
 * Checks the RIPEMD-160 and SHA-256 digest objects against known results, with the input given in
 * one update or in several pieces. A run goes through Begin, the updates and End, and only then is
 * the digest read; digestHex does this for one input, and hexOf turns the finished digest into
 * upper-case hex. Begin starts a new run, so one object serves several inputs in turn.
 */
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/digest.h>
#include <velkano/text.h>

#include <memory>
#include <string>
#include <velkano/holders.h>

#include "buffer_testing.h"

namespace {

// The size comes from the digest object, so the same helper gives 40 hex digits for a 20-byte
// digest and 64 for a 32-byte one.
std::string hexOf(const VELK_MDIGEST *md) {
  auto buf = velktest::newBuffer();
  VELK_Text_ToHexBuffer(reinterpret_cast<const char *>(VELK_MDigest_GetDigestPtr(md)),
                        VELK_MDigest_GetDigestSize(md), buf.get(), 0, 0, 0);
  return velktest::contentOf(buf.get());
}

std::string digestHex(VELK_MDIGEST *md, const std::string &input) {
  EXPECT_EQ(0, VELK_MDigest_Begin(md));
  EXPECT_EQ(0, VELK_MDigest_Update(md, reinterpret_cast<const uint8_t *>(input.data()),
                                   static_cast<uint32_t>(input.size())));
  EXPECT_EQ(0, VELK_MDigest_End(md));
  return hexOf(md);
}

struct Vector {
  std::string input;
  const char *rmd160;
  const char *sha256;
};

// The empty input leaves nothing but padding to hash. The million letters fill exactly 15625
// blocks of 64 bytes, so their padding needs a block of its own.
const Vector kVectors[] = {
    {"", "9C1185A5C5E9FC54612808977EE8F548B2258D31",
     "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {"abc", "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC",
     "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {"message digest", "5D0689EF49D2FAE572B881B123A85FFA21595F36",
     "F7846F55CF23E14EEBEAB5B4E1550CAD5B509E3348FBC4EFA3A1413D393CB650"},
    {std::string(1000000, 'a'), "52783243C1697BDBE16D37F97F68F08325DC1528",
     "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
};

}  // namespace

TEST(VelkDigest, PublishedVectors) {
  velk::MDigestPtr rmd(VELK_MDigest_Rmd160_new());
  velk::MDigestPtr sha(VELK_MDigest_Sha256_new());
  ASSERT_TRUE(rmd);
  ASSERT_TRUE(sha);
  EXPECT_EQ(20u, VELK_MDigest_GetDigestSize(rmd.get()));
  EXPECT_EQ(32u, VELK_MDigest_GetDigestSize(sha.get()));
  for (const auto &v : kVectors) {
    // Cut to 20 characters, so a failure does not print the million letters.
    SCOPED_TRACE(v.input.substr(0, 20));
    EXPECT_EQ(v.rmd160, digestHex(rmd.get(), v.input));
    EXPECT_EQ(v.sha256, digestHex(sha.get(), v.input));
  }
}

TEST(VelkDigest, PiecewiseUpdatesEqualOneBlockAndObjectIsReusable) {
  velk::MDigestPtr md(VELK_MDigest_Rmd160_new());
  ASSERT_EQ(0, VELK_MDigest_Begin(md.get()));
  for (const char *part : {"mess", "age ", "", "digest"})
    ASSERT_EQ(0, VELK_MDigest_Update(md.get(), reinterpret_cast<const uint8_t *>(part),
                                     static_cast<uint32_t>(std::string(part).size())));
  ASSERT_EQ(0, VELK_MDigest_End(md.get()));
  EXPECT_EQ("5D0689EF49D2FAE572B881B123A85FFA21595F36", hexOf(md.get()));
  // A second run on the same object starts afresh.
  EXPECT_EQ("8EB208F7E05D987A9B044A8E98C6B087F15A0BFC", digestHex(md.get(), "abc"));
}

TEST(VelkDigest, NullBytesWithLengthAreRefused) {
  velk::MDigestPtr md(VELK_MDigest_Sha256_new());
  ASSERT_EQ(0, VELK_MDigest_Begin(md.get()));
  EXPECT_LT(VELK_MDigest_Update(md.get(), nullptr, 3), 0);
  // With length 0 the pointer is not needed, so null counts as an empty piece.
  EXPECT_EQ(0, VELK_MDigest_Update(md.get(), nullptr, 0));
}
