// The HTTPS transport refuses plain HTTP and reports a bank it cannot reach.
#include "fints/transport.h"
#include "zvtest.h"

#include <gtest/gtest.h>

using namespace zv::fints;

TEST(FintsTransport, PlainHttpIsRefused) {
  std::string answer;
  EXPECT_EQ(postMessage("http://127.0.0.1:1/fints", "", "HNHBK:1:3'", &answer), -6);
  EXPECT_EQ(postMessage("ftp://bank.example/", "", "x", &answer), -6);
  EXPECT_TRUE(answer.empty());
}

TEST(FintsTransport, UnreachableBankIsAnIoError) {
  std::string answer;
  Transport t = httpsTransport("https://127.0.0.1:1/fints");
  EXPECT_EQ(t("HNHBK:1:3'", &answer), -103);
  EXPECT_TRUE(answer.empty());
}
