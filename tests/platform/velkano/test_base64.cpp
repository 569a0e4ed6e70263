/*
 * Checks Base64 encoding and decoding through two helpers that wrap the buffer calls and work on
 * strings. The tests cover known pairs in both directions, line breaks, and bad input that must
 * leave the output buffer empty.
 */
#include <gtest/gtest.h>
#include <velkano/base64.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/text.h>

#include <memory>
#include <string>

#include "buffer_testing.h"

namespace {

using velk::BufferPtr;
using velktest::contentOf;
using velktest::newBuffer;

std::string encode(const std::string &data, uint32_t lineLength = 0) {
  auto buf = newBuffer();
  EXPECT_EQ(0, VELK_Base64_Encode(reinterpret_cast<const uint8_t *>(data.data()),
                                  static_cast<uint32_t>(data.size()), buf.get(), lineLength));
  return contentOf(buf.get());
}

// Copies the buffer out even when decoding fails, so that callers can check that nothing was
// appended.
int decode(const std::string &text, std::string &out) {
  auto buf = newBuffer();
  const int rv = VELK_Base64_Decode(reinterpret_cast<const uint8_t *>(text.data()),
                                    static_cast<uint32_t>(text.size()), buf.get());
  out = contentOf(buf.get());
  return rv;
}

}  // namespace

TEST(VelkBase64, Rfc4648VectorsEncodeAndDecode) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto &[plain, coded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(coded, encode(plain, 80));
    std::string back;
    ASSERT_EQ(0, decode(coded, back));
    EXPECT_EQ(plain, back);
  }
}

TEST(VelkBase64, LinesAreBrokenAndBreaksSkippedOnDecode) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  // 256 bytes make 86 groups of four characters, 344 in all. That gives four full lines of 76 and
  // a rest of 40, hence four breaks.
  const std::string coded = encode(binary, 76);
  // The search starts at the last character, so it looks at that one alone.
  EXPECT_EQ(std::string::npos, coded.find_first_of("\n", coded.size() - 1));  // no break at the end
  size_t start = 0, lines = 0;
  for (size_t nl; (nl = coded.find('\n', start)) != std::string::npos; start = nl + 1, ++lines)
    EXPECT_EQ(76u, nl - start);
  EXPECT_EQ(4u, lines);
  std::string back;
  ASSERT_EQ(0, decode(coded, back));
  EXPECT_EQ(binary, back);
  ASSERT_EQ(0, decode("Zm9v\r\nYmFy\n", back));
  EXPECT_EQ("foobar", back);
}

// Some inputs start with a good group, such as "Zm9v!A==". Their first three bytes must not reach
// the buffer either.
TEST(VelkBase64, InvalidInputFailsAndAppendsNothing) {
  for (const char *bad : {"Zg=", "Zm9", "Zm 9v", "Zm9v!A==", "=Zm9", "Zg==Zg==", "Z===", "====",
                          "Zm=v"}) {
    SCOPED_TRACE(bad);
    std::string out;
    EXPECT_EQ(VELK_ERROR_INVALID, decode(bad, out));
    EXPECT_EQ("", out);
  }
}
