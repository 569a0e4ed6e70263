#pragma once
// A listening TCP socket on 127.0.0.1 at a free port, and the base of the local test servers
// that serve on it.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// → the socket (close-on-exec), or -1 when it could not be made; *port gets its port.
int listenOnLoopback(int backlog, int *port);

// A server on a free port of 127.0.0.1 that serves on a thread of its own until it stops, at
// the latest when the object dies.
class LoopbackServer {
public:
  LoopbackServer(const LoopbackServer &) = delete;
  LoopbackServer &operator=(const LoopbackServer &) = delete;
  // "http://127.0.0.1:PORT"; empty when the server did not start.
  const std::string &url() const { return url_; }

protected:
  LoopbackServer() = default;
  ~LoopbackServer() { stop(); }
  // Listens with the backlog and runs serve on the server's thread; url() stays empty when
  // it cannot listen.
  void start(int backlog, std::function<void()> serve);
  // Ends the serving thread and closes the socket. A server whose serving uses its own
  // members calls it in its destructor, before they go.
  void stop();

  int listener_ = -1;
  std::atomic<bool> stopping_{false};

private:
  std::string url_;
  std::thread thread_;
};

}  // namespace testsupport
