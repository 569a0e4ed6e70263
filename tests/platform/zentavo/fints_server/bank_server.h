#pragma once
// The FinTS test server for tests: started in a private temp folder when made, stopped when
// it dies. Gives the address, the certificate to trust and the requests the server received.
#include "fints/syntax.h"
#include "testsupport.h"

#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

typedef struct ZV_BANKING ZV_BANKING;

namespace fintstest {

struct ServerOptions {
  std::string fixtureDir = FINTS_FIXTURE_DIR;
  int pollSeconds = 0;  // waits of the decoupled method; negative: the fixture's
  std::vector<std::string> hiddenJobs;  // jobs ("HKCAZ") left out of the bank parameter data
  int tanRetries = 0;                   // new TANs taken for an order after a wrong one
  int systemIdRefusals = 0;             // logins whose customer system id is refused
  std::string renamedUserId;            // announced as the user's new id at login
  std::vector<std::string> faults;      // spoilt answers, "<kind>:<job code>" (fixture.h)
};

// One segment the server received.
struct Received {
  std::string dialogId;
  int messageNumber = 0;
  zv::fints::Segment segment;
};

class BankServer {
public:
  explicit BankServer(ServerOptions options = ServerOptions());
  ~BankServer();
  BankServer(const BankServer &) = delete;
  BankServer &operator=(const BankServer &) = delete;

  // "https://127.0.0.1:PORT/fints"; empty when the server did not start.
  const std::string &url() const { return url_; }
  // The server's certificate: the CA file a client trusts.
  std::string caFile() const { return work_.file("cert.pem"); }
  // Every segment received so far, in order (PIN and TAN of the signature as "***").
  std::vector<Received> requests() const;
  // "CODE:number" of each segment of the i-th message received.
  std::vector<std::string> codes(size_t message) const;

private:
  testsupport::TempDir work_;
  std::string url_;
  pid_t pid_ = -1;
  int stdinPipe_ = -1;
};

// Stores a "fints" user of the bank at the server (trusting its certificate) with the TAN
// method → the user's unique id, 0 when it could not be stored.
uint32_t addUser(ZV_BANKING *banking, const BankServer &bank, const char *bankCode, const char *userId,
                 const char *tanMethod);

}  // namespace fintstest
