#pragma once
// A server that announces a large answer and then sends 4 bytes every 50 ms, as a stalled
// or hostile server would; it serves one connection and gives up after 10 seconds.
#include "loopback.h"

namespace testsupport {

class TricklingServer : public LoopbackServer {
public:
  TricklingServer();
  ~TricklingServer();

private:
  void serve();
};

}  // namespace testsupport
