#pragma once
// A listening TCP socket on 127.0.0.1 at a free port, for the local test servers.
#include <string>

namespace testsupport {

// → the socket (close-on-exec), or -1 when it could not be made; *port gets its port.
int listenOnLoopback(int backlog, int *port);

}  // namespace testsupport
