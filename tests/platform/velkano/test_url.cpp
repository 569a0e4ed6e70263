#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/url.h>

#include <memory>
#include <string>
#include <velkano/holders.h>

namespace {

velk::UrlPtr parseUrl(const char *text) { return velk::UrlPtr(VELK_Url_fromString(text)); }
std::string orNull(const char *text) { return text ? text : "(null)"; }

}  // namespace

TEST(VelkUrl, ParsesProtocolServerAndPath) {
  const struct {
    const char *text, *protocol, *server, *path, *shortForm;
  } cases[] = {
      {"dir:///home/u/.brindor/book", "dir", "", "/home/u/.brindor/book", "/home/u/.brindor/book"},
      {"file:///tmp/book.db", "file", "", "/tmp/book.db", "/tmp/book.db"},
      {"file://books/main.db", "file", "books", "/main.db", "books/main.db"},
      {"dir://book", "dir", "book", "(null)", "book"},
      {"dir://./my books/a", "dir", ".", "/my books/a", "./my books/a"},
      {"FILE:///x", "FILE", "", "/x", "/x"},
      {"http://user:secret@example.org/releases/list", "http", "user:secret@example.org",
       "/releases/list", "example.org/releases/list"},
      {"/home/u/book.db", "(null)", "", "/home/u/book.db", "/home/u/book.db"},
      {"books/main.db", "(null)", "", "books/main.db", "books/main.db"},
  };
  for (const auto &c : cases) {
    auto url = parseUrl(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(c.protocol, orNull(VELK_Url_GetProtocol(url.get()))) << c.text;
    EXPECT_EQ(c.server, orNull(VELK_Url_GetServer(url.get()))) << c.text;
    EXPECT_EQ(c.path, orNull(VELK_Url_GetPath(url.get()))) << c.text;
    velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
    ASSERT_EQ(0, VELK_Url_toUiShortString(url.get(), buf.get()));
    EXPECT_EQ(c.shortForm, std::string(VELK_Buffer_GetStart(buf.get()))) << c.text;
  }
}

TEST(VelkUrl, RefusesTextsThatAreNoUrl) {
  for (const char *bad : {"", "dir://", "file:", "dir:/home/x", "mailto:someone"})
    EXPECT_FALSE(parseUrl(bad)) << bad;
  EXPECT_FALSE(parseUrl(nullptr));
  VELK_Url_free(nullptr);
}
