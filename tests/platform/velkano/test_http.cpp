// HTTP sessions against a local server: answers into buffers and files, statuses, limits
// and refused URLs; HTTPS with a CA file against a server with a throw-away certificate.
#include <gtest/gtest.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/http.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "http_server.h"
#include "testsupport.h"
#include "tls_server.h"
#include "trickle_server.h"

#include <velkano/holders.h>

namespace {

class HttpTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(served_.file("folder"));
    testsupport::writeFile(served_.file("doc.txt"), "hello over http\n");
    ASSERT_FALSE(server_.url().empty());
  }

  // One GET of path → status or negative; the body into body (or into file).
  int get(const std::string &url, std::string *body, const char *file = nullptr, uint64_t maxBody = 0) {
    velk::HttpSessionPtr s(VELK_HttpSession_new(url.c_str(), "https", 0));
    VELK_HttpSession_AddFlags(s.get(), VELK_HTTPSESSION_FLAGS_NO_REUSE);
    VELK_HttpSession_SetHttpUserAgent(s.get(), "br_update");
    VELK_HttpSession_SetMaxBodySize(s.get(), maxBody);
    int rv = VELK_HttpSession_Init(s.get());
    if (rv < 0) return rv;
    EXPECT_EQ(0, VELK_HttpSession_SendPacket(s.get(), "GET", nullptr, 0));
    velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 0));
    rv = file ? VELK_HttpSession_RecvPacketToFile(s.get(), file) : VELK_HttpSession_RecvPacket(s.get(), buf.get());
    if (body) body->assign(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
    EXPECT_EQ(0, VELK_HttpSession_Fini(s.get()));
    return rv;
  }

  testsupport::TempDir served_;
  testsupport::HttpServer server_{served_.path()};
  testsupport::TempDir local_;
};

TEST_F(HttpTest, AnswerGoesIntoBufferOrNewFile) {
  std::string body;
  EXPECT_EQ(200, get(server_.url() + "/doc.txt", &body));
  EXPECT_EQ("hello over http\n", body);

  std::string file = local_.file("doc.txt");
  EXPECT_EQ(200, get(server_.url() + "/doc.txt", nullptr, file.c_str()));
  EXPECT_EQ("hello over http\n", testsupport::readFile(file));
  // The file is created new: an existing one is never opened.
  EXPECT_EQ(VELK_ERROR_FOUND, get(server_.url() + "/doc.txt", nullptr, file.c_str()));
}

TEST_F(HttpTest, StatusesAndFailures) {
  std::string body;
  EXPECT_EQ(404, get(server_.url() + "/missing", &body));
  // Redirections are returned, not followed.
  EXPECT_EQ(301, get(server_.url() + "/folder", &body));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, get(server_.url() + "/doc.txt", &body, nullptr, 5));
  // The server speaks no TLS: an HTTPS exchange with it fails.
  std::string https = "https://" + server_.url().substr(7) + "/doc.txt";
  EXPECT_EQ(VELK_ERROR_IO, get(https, &body));
  EXPECT_EQ(VELK_ERROR_INVALID, get("ftp://127.0.0.1/doc.txt", &body));
  EXPECT_EQ(VELK_ERROR_INVALID, get("file:///etc/passwd", &body));
}

TEST(HttpUrlTest, DefaultSchemeAndPort) {
  // Without a server: a URL without scheme is taken as the default scheme; a closed port
  // fails the exchange.
  velk::HttpSessionPtr s(VELK_HttpSession_new("127.0.0.1/x", "http", 1));
  ASSERT_EQ(0, VELK_HttpSession_Init(s.get()));
  ASSERT_EQ(0, VELK_HttpSession_SendPacket(s.get(), "GET", nullptr, 0));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 0));
  EXPECT_EQ(VELK_ERROR_IO, VELK_HttpSession_RecvPacket(s.get(), buf.get()));
  EXPECT_EQ(nullptr, VELK_HttpSession_new(nullptr, "http", 80));
}

// libcurl comes with dozens of libraries of its own: a program that links the utility
// library loads it at its first HTTP session, not at its start (checked in a fresh process).
TEST(HttpLoadingTest, LibcurlIsLoadedAtTheFirstSessionOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto loaded = [] { return dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
  EXPECT_EXIT(
      {
        const bool atStart = loaded();
        velk::HttpSessionPtr s(VELK_HttpSession_new("http://127.0.0.1:1/", nullptr, 0));
        const bool started = VELK_HttpSession_Init(s.get()) == 0;
        std::exit(atStart ? 1 : !started ? 2 : !loaded() ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// One POST over HTTPS that trusts caFile ("" for the system's store) → status or
// negative, the answer's body into body.
int postTrusting(const std::string &url, const std::string &caFile, std::string *body) {
  velk::HttpSessionPtr s(VELK_HttpSession_new(url.c_str(), "https", 0));
  VELK_HttpSession_SetCaFile(s.get(), caFile.c_str());
  int rv = VELK_HttpSession_Init(s.get());
  if (rv < 0) return rv;
  const std::string request = "ping";
  EXPECT_EQ(0, VELK_HttpSession_SendPacket(s.get(), "POST", reinterpret_cast<const uint8_t *>(request.data()),
                                           uint32_t(request.size())));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 0));
  rv = VELK_HttpSession_RecvPacket(s.get(), buf.get());
  body->assign(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
  VELK_HttpSession_Fini(s.get());
  return rv;
}

TEST(HttpsCaFileTest, OnlyTheGivenCertificateIsTrusted) {
  testsupport::TempDir ours, theirs;
  testsupport::TlsServer server(ours.path(), [](const testsupport::HttpRequest &r) {
    return testsupport::HttpAnswer{200, r.method + " " + r.path + " " + r.body};
  });
  testsupport::TlsServer other(theirs.path(), [](const testsupport::HttpRequest &) { return testsupport::HttpAnswer{}; });
  ASSERT_FALSE(server.url().empty());
  ASSERT_FALSE(other.url().empty());
  server.start();

  struct Case {
    const char *what;
    std::string url, caFile;
    int status;
  } cases[] = {
      {"trusted with its certificate", server.url() + "/bank", server.certFile(), 200},
      {"the name the certificate carries", "https://localhost" + server.url().substr(server.url().rfind(':')) + "/bank",
       server.certFile(), 200},
      {"system store: self-signed refused", server.url() + "/bank", "", VELK_ERROR_IO},
      {"another certificate refused", server.url() + "/bank", other.certFile(), VELK_ERROR_IO},
      {"missing CA file refused", server.url() + "/bank", ours.file("none.pem"), VELK_ERROR_IO},
      {"plain HTTP to a TLS server fails", "http://" + server.url().substr(8) + "/bank", server.certFile(),
       VELK_ERROR_IO},
  };
  for (const Case &c : cases) {
    std::string body;
    EXPECT_EQ(c.status, postTrusting(c.url, c.caFile, &body)) << c.what;
    if (c.status == 200) {
      EXPECT_EQ("POST /bank ping", body) << c.what;
    }
  }
}

// A redirection's target is told, not followed; a session that only connects checks the
// certificate and sends no request.
TEST(HttpsRedirectAndConnectTest, TargetIsToldAndConnectingSendsNothing) {
  testsupport::TempDir folder;
  std::atomic<int> requests{0};
  testsupport::TlsServer server(folder.path(), [&requests](const testsupport::HttpRequest &r) {
    requests++;
    if (r.path == "/moved")
      return testsupport::HttpAnswer{307, "", {"Location: https://elsewhere.example/bank"}};
    return testsupport::HttpAnswer{200, "here"};
  });
  ASSERT_FALSE(server.url().empty());
  server.start();
  for (const char *path : {"/moved", "/bank"}) {
    velk::HttpSessionPtr s(VELK_HttpSession_new((server.url() + path).c_str(), "https", 0));
    VELK_HttpSession_SetCaFile(s.get(), server.certFile().c_str());
    ASSERT_EQ(0, VELK_HttpSession_Init(s.get()));
    ASSERT_EQ(0, VELK_HttpSession_SendPacket(s.get(), "GET", nullptr, 0));
    velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 0));
    const bool moved = std::string(path) == "/moved";
    EXPECT_EQ(moved ? 307 : 200, VELK_HttpSession_RecvPacket(s.get(), buf.get()));
    const char *target = VELK_HttpSession_GetRedirectUrl(s.get());
    EXPECT_EQ(moved ? "https://elsewhere.example/bank" : "", std::string(target ? target : "")) << path;
  }
  EXPECT_EQ(2, requests);

  struct Case {
    std::string caFile;
    int rv;
  } cases[] = {{server.certFile(), 0}, {"", VELK_ERROR_IO}};
  for (const Case &c : cases) {
    velk::HttpSessionPtr s(VELK_HttpSession_new((server.url() + "/bank").c_str(), "https", 0));
    VELK_HttpSession_SetCaFile(s.get(), c.caFile.c_str());
    ASSERT_EQ(0, VELK_HttpSession_Init(s.get()));
    EXPECT_EQ(c.rv, VELK_HttpSession_Connect(s.get())) << c.caFile;
    EXPECT_EQ(c.rv < 0 ? 1 : 0, VELK_HttpSession_CertificateRefused(s.get())) << c.caFile;
    VELK_HttpSession_Fini(s.get());
  }
  EXPECT_EQ(2, requests) << "connecting sends no request";
}

// Bytes received as the progress function last saw them, and when it aborts.
struct ProgressSeen {
  int calls = 0;
  uint64_t received = 0;
  uint64_t total = 0;
  uint64_t abortAfter = 0;  // 0: never
};

int watchProgress(void *data, uint64_t received, uint64_t total) {
  auto *seen = static_cast<ProgressSeen *>(data);
  seen->calls++;
  seen->received = received;
  seen->total = total;
  return seen->abortAfter && received >= seen->abortAfter ? 1 : 0;
}

// One GET from a trickling server with the given deadline and progress → status or negative.
int getTrickled(uint32_t deadlineMs, ProgressSeen *seen) {
  testsupport::TricklingServer server;
  EXPECT_FALSE(server.url().empty());
  velk::HttpSessionPtr s(VELK_HttpSession_new((server.url() + "/slow").c_str(), "http", 0));
  VELK_HttpSession_SetDeadline(s.get(), deadlineMs);
  if (seen) VELK_HttpSession_SetProgressFn(s.get(), watchProgress, seen);
  EXPECT_EQ(0, VELK_HttpSession_Init(s.get()));
  EXPECT_EQ(0, VELK_HttpSession_SendPacket(s.get(), "GET", nullptr, 0));
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 0));
  int rv = VELK_HttpSession_RecvPacket(s.get(), buf.get());
  VELK_HttpSession_Fini(s.get());
  return rv;
}

TEST(HttpDeadlineTest, TricklingAnswerEndsAtTheDeadline) {
  // Data keeps coming, so no stall detection would end it: only the total deadline does.
  EXPECT_EQ(VELK_ERROR_TIMEOUT, getTrickled(400, nullptr));
  ProgressSeen seen;
  EXPECT_EQ(VELK_ERROR_TIMEOUT, getTrickled(400, &seen));
  EXPECT_GT(seen.calls, 0);
  EXPECT_EQ(1000000u, seen.total);
}

TEST(HttpDeadlineTest, ProgressFunctionAbortsTheExchange) {
  ProgressSeen seen;
  seen.abortAfter = 8;
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, getTrickled(60000, &seen));
  EXPECT_GE(seen.received, 8u);
  EXPECT_LT(seen.received, 1000000u);
}

}  // namespace
