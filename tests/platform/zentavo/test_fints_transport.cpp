// The HTTPS transport refuses plain HTTP, reports a bank it cannot reach, and ends an
// exchange that is aborted or takes too long.
#include "fints/transport.h"
#include "tls_server.h"
#include "zvtest.h"

#include <velkano/error.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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

// A bank that takes a second for each answer: the abort check and the deadline end the
// exchange before.
TEST(FintsTransport, AbortAndDeadlineEndAnExchangeWhileItRuns) {
  testsupport::TempDir folder;
  testsupport::TlsServer bank(folder.path(), [](const testsupport::HttpRequest &) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return testsupport::HttpAnswer{200, "SE5IQks6MTozJw=="};
  });
  ASSERT_FALSE(bank.url().empty());
  bank.start();
  std::string answer;
  int asked = 0;
  EXPECT_EQ(postMessage(bank.url() + "/fints", bank.certFile(), "HNHBK:1:3'", &answer,
                        [&asked] { return ++asked >= 2; }),
            VELK_ERROR_USER_ABORTED);
  EXPECT_GE(asked, 2) << "asked while the exchange ran";
  EXPECT_EQ(postMessage(bank.url() + "/fints", bank.certFile(), "HNHBK:1:3'", &answer, nullptr, 200),
            VELK_ERROR_TIMEOUT);
  EXPECT_TRUE(answer.empty());
}
