/*
 * Plays a server whose announced body never arrives in full, dribbling it out until the client
 * leaves, a stop is asked for or the time is up.
 */
#include "trickle_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "loopback.h"

namespace testsupport {

TricklingServer::TricklingServer() { start(1, [this] { serve(); }); }

TricklingServer::~TricklingServer() { stop(); }

void TricklingServer::serve() {
  pollfd p{listener_, POLLIN, 0};
  while (!stopping_ && poll(&p, 1, 50) <= 0) {
  }
  if (stopping_) return;
  int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  char buf[4096];
  recv(client, buf, sizeof buf, 0);
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n";
  bool open = send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // In ten seconds about 200 sends fit, some 800 of the promised 1000000 bytes, so no client sees
  // the end.
  while (open && !stopping_ && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    open = send(client, "data", 4, MSG_NOSIGNAL) > 0;
  }
  close(client);
}

}  // namespace testsupport
