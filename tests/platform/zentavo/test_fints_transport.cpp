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
  std::string answer, failure;
  EXPECT_EQ(postMessage("http://127.0.0.1:1/fints", "", "HNHBK:1:3'", &answer, nullptr, exchangeDeadlineMs, &failure),
            VELK_ERROR_INVALID);
  EXPECT_NE(std::string::npos, failure.find("plain HTTP (http://), which is refused")) << failure;
  EXPECT_EQ(postMessage("ftp://bank.example/", "", "x", &answer, nullptr, exchangeDeadlineMs, &failure), VELK_ERROR_INVALID);
  EXPECT_NE(std::string::npos, failure.find("no https address")) << failure;
  EXPECT_TRUE(answer.empty());
}

TEST(FintsTransport, UnreachableBankIsAnIoError) {
  std::string answer;
  Transport t = httpsTransport("https://127.0.0.1:1/fints");
  std::string failure;
  EXPECT_EQ(t("HNHBK:1:3'", &answer, &failure), VELK_ERROR_IO);
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(failure, "The bank could not be reached.");
}

// The user is told what went wrong: the server's error status, a certificate that is not
// trusted, an answer in another encoding.
TEST(FintsTransport, FailuresSayWhatWentWrong) {
  testsupport::TempDir folder;
  testsupport::TlsServer bank(folder.path(), [](const testsupport::HttpRequest &r) {
    if (r.path == "/broken")
      return testsupport::HttpAnswer{500, ""};
    if (r.path == "/moved")
      return testsupport::HttpAnswer{301, "", {"Location: https://bank.example/fints"}};
    return testsupport::HttpAnswer{200, "not base64 at all!"};
  });
  ASSERT_FALSE(bank.url().empty());
  bank.start();
  const struct {
    std::string path, caFile;
    int rv;
    const char *failure;
  } cases[] = {
      {"/broken", bank.certFile(), VELK_ERROR_IO, "The bank's server answered with HTTP status 500."},
      {"/moved", bank.certFile(), VELK_ERROR_IO,
       "HTTP status 301: it points to another address, https://bank.example/fints. The message was not sent there"},
      {"/fints", "", VELK_ERROR_NOT_AVAILABLE, "The bank's server certificate was refused"},
      {"/fints", bank.certFile(), VELK_ERROR_BAD_DATA, "not in the transport encoding"},
  };
  for (const auto &c : cases) {
    std::string answer, failure;
    EXPECT_EQ(postMessage(bank.url() + c.path, c.caFile, "HNHBK:1:3'", &answer, nullptr, exchangeDeadlineMs, &failure),
              c.rv)
        << c.path;
    EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
  }
  // The connection alone, before anything is sent: the certificate is checked.
  std::string failure;
  EXPECT_EQ(checkConnection(bank.url() + "/fints", bank.certFile(), nullptr, exchangeDeadlineMs, &failure), 0);
  EXPECT_EQ(checkConnection(bank.url() + "/fints", "", nullptr, exchangeDeadlineMs, &failure), VELK_ERROR_NOT_AVAILABLE);
  EXPECT_NE(failure.find("certificate was refused"), std::string::npos) << failure;
  EXPECT_EQ(checkConnection("https://127.0.0.1:1/fints", "", nullptr, exchangeDeadlineMs, &failure), VELK_ERROR_IO);
  EXPECT_EQ(failure, "The bank could not be reached.");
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
