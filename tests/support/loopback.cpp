/*
 * Opens a listening socket on the loopback address and runs a server's loop on its own thread
 * until it is stopped.
 */
#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// The port is left at 0, so the system picks a free one, and getsockname then reads which it was.
int listenOnLoopback(int backlog, int *port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || listen(fd, backlog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

void LoopbackServer::start(int backlog, std::function<void()> serve) {
  int port = 0;
  listener_ = listenOnLoopback(backlog, &port);
  if (listener_ < 0) return;
  url_ = "http://127.0.0.1:" + std::to_string(port);
  thread_ = std::thread(std::move(serve));
}

// Joins before closing, so the thread does not use a closed descriptor. A second call changes
// nothing, which lets both a derived destructor and the base's call it.
void LoopbackServer::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
}

}  // namespace testsupport
