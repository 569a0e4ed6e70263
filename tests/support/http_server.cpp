/*
 * Answers HTTP requests for the files of one folder, so that tests can download without a network.
 * The constructor hands the accept loop to the base class, which opens the socket and runs the
 * loop on its thread. Clients are served one after another: each is accepted, answered and closed
 * before the next.
 */
#include "http_server.h"

#include "loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// send may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
// client that hung up into an error return instead of a SIGPIPE that would end the test process.
void sendAll(int fd, const char *data, size_t len) {
  while (len > 0) {
    ssize_t n = send(fd, data, len, MSG_NOSIGNAL);
    if (n <= 0) return;
    data += n;
    len -= static_cast<size_t>(n);
  }
}

void sendText(int fd, const std::string &text) { sendAll(fd, text.data(), text.size()); }

}  // namespace

// folder_ is set before the thread starts, as the first request may need it at once.
HttpServer::HttpServer(const std::string &folder) : folder_(folder) {
  start(16, [this] { serve(); });
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // The wait ends after 50 ms without a client, so the loop looks at stopping_ again and stop()
    // need not wait for a connection.
    if (poll(&p, 1, 50) <= 0) continue;
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    answer(client);
    close(client);
  }
}

void HttpServer::answer(int client) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = recv(client, buf, sizeof(buf), 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
    // Not HTTP (a TLS greeting, say): answered at once, as a plain HTTP server would.
    if (request[0] < 'A' || request[0] > 'Z') {
      sendText(client, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
  }
  // The path lies between the first two spaces: "GET /a/b.txt HTTP/1.1" has them at 3 and 12,
  // which gives the 8 characters "/a/b.txt".
  size_t methodEnd = request.find(' ');
  size_t pathEnd = request.find(' ', methodEnd + 1);
  std::string path = request.substr(methodEnd + 1, pathEnd - methodEnd - 1);
  struct stat st {};
  std::string file = folder_ + path;
  if (path.find("..") != std::string::npos || stat(file.c_str(), &st) != 0) {
    sendText(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
  } else if (S_ISDIR(st.st_mode)) {
    sendText(client, "HTTP/1.1 301 Moved Permanently\r\nLocation: " + path +
                         "/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  } else {
    sendText(client, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         std::to_string(st.st_size) + "\r\nConnection: close\r\n\r\n");
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> block(65536);
    ssize_t n;
    while (fd >= 0 && (n = read(fd, block.data(), block.size())) > 0) sendAll(client, block.data(), static_cast<size_t>(n));
    if (fd >= 0) close(fd);
  }
}

}  // namespace testsupport
