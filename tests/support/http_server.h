#pragma once
// A local HTTP server for tests: serves the files of one folder on 127.0.0.1 on a free
// port, one request per connection, from a thread of its own; stopped when the object
// dies. A file gives 200 with its bytes, a folder a 301 to its name with "/", anything
// else 404.
#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class HttpServer {
public:
  explicit HttpServer(const std::string &folder);
  ~HttpServer();
  HttpServer(const HttpServer &) = delete;
  HttpServer &operator=(const HttpServer &) = delete;
  // "http://127.0.0.1:PORT"; empty when the server did not start.
  const std::string &url() const { return url_; }

private:
  void serve();
  void answer(int client);

  std::string folder_;
  std::string url_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testsupport
