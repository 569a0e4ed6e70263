#pragma once
// A local HTTP server for tests: serves the files of one folder on 127.0.0.1 on a free
// port, one request per connection, from a thread of its own; stopped when the object
// dies. A file gives 200 with its bytes, a folder a 301 to its name with "/", anything
// else 404.
#include <string>

#include "loopback.h"

namespace testsupport {

class HttpServer : public LoopbackServer {
public:
  explicit HttpServer(const std::string &folder);
  ~HttpServer();

private:
  void serve();
  void answer(int client);

  std::string folder_;
};

}  // namespace testsupport
