#pragma once
// A server that announces a large answer and then sends 4 bytes every 50 ms, as a stalled
// or hostile server would; it serves one connection and gives up after 10 seconds.
#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class TricklingServer {
public:
  TricklingServer();
  ~TricklingServer();
  TricklingServer(const TricklingServer &) = delete;
  TricklingServer &operator=(const TricklingServer &) = delete;
  // "http://127.0.0.1:PORT"; empty when the server did not start.
  const std::string &url() const { return url_; }

private:
  void serve();

  std::string url_;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testsupport
