#pragma once
// A local HTTPS server for tests: a throw-away self-signed certificate for 127.0.0.1 (made
// with OpenSSL when the server starts, written with its key into a given folder), a free
// port on 127.0.0.1, one request per connection. Each request goes to a handler that gives
// the status and the body of the answer.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
  std::string method;
  std::string path;
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // more header lines, "Name: value"

  HttpAnswer(int status = 200, std::string body = "", std::vector<std::string> headers = {})
      : status(status), body(std::move(body)), headers(std::move(headers)) {}
};

class TlsServer {
public:
  using Handler = std::function<HttpAnswer(const HttpRequest &request)>;

  // Makes the certificate ("cert.pem", "key.pem" in folder) and starts listening; url() is
  // empty when that failed.
  TlsServer(const std::string &folder, Handler handler);
  ~TlsServer();
  TlsServer(const TlsServer &) = delete;
  TlsServer &operator=(const TlsServer &) = delete;

  // "https://127.0.0.1:PORT".
  const std::string &url() const { return url_; }
  // The certificate in PEM: the file a client trusts.
  const std::string &certFile() const { return certFile_; }

  // Serves in a thread of its own until the object dies.
  void start();
  // Serves in the calling thread until stop() (also from a signal handler) or until
  // stopFd (when >= 0) becomes readable or closed.
  void serve(int stopFd = -1);
  void stop() { stopping_ = true; }

private:
  void answer(int client);

  Handler handler_;
  std::string url_;
  std::string certFile_;
  void *context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testsupport
