// The FinTS test server: plays a bank from a fixture folder over HTTPS on 127.0.0.1.
//
//   fints-server --fixture DIR --work DIR [--poll-seconds N] [--hide-job HKxxx]...
//                [--tan-retries N] [--refuse-system-id N] [--rename-user ID] [--fault KIND:HKxxx]...
//
// Makes a throw-away certificate (work/cert.pem, the client's CA file) and key, records every
// request to work/requests.rec, prints its address "https://127.0.0.1:PORT/fints" on stdout
// and serves until SIGTERM or until its standard input is closed. --poll-seconds sets the waits of
// the decoupled TAN method; --hide-job leaves a job (HKxxx) or one version of it (HKxxx:N) out of the bank parameter data;
// --tan-retries lets a wrong TAN be followed by N new ones; --refuse-system-id refuses the
// customer system id at the next N logins; --rename-user announces a new user id at login;
// --fault spoils the answer to the first message carrying the job (fixture.h, Variation).
#include "bank.h"
#include "tls_server.h"

#include <velkano/base64.h>
#include <velkano/holders.h>

#include <poll.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

testsupport::TlsServer *running = nullptr;

void stopServing(int) {
  if (running)
    running->stop();
}

int usage() {
  fprintf(stderr, "usage: fints-server --fixture DIR --work DIR [--poll-seconds N] [--hide-job HKxxx]... "
                  "[--tan-retries N] [--refuse-system-id N] [--rename-user ID] [--fault KIND:HKxxx]...\n");
  return 2;
}

testsupport::HttpAnswer serve(fintsbank::Bank &bank, const testsupport::HttpRequest &request) {
  if (request.method != "POST" || request.path != "/fints")
    return {404, ""};
  velk::BufferPtr message(VELK_Buffer_new(nullptr, uint32_t(request.body.size()) + 16, 0, 0));
  if (VELK_Base64_Decode(reinterpret_cast<const uint8_t *>(request.body.data()), uint32_t(request.body.size()),
                         message.get()) < 0)
    return {400, ""};
  const std::string answer =
      bank.answer(std::string(VELK_Buffer_GetStart(message.get()), VELK_Buffer_GetUsedBytes(message.get())));
  const std::string fault = bank.takeHttpFault();
  if (fault == "http500" || fault == "http503")
    return {fault == "http500" ? 500 : 503, ""};
  if (fault == "redirect")
    return {307, "", {"Location: https://fints.example/neu"}};
  if (fault == "oversized")
    return {200, std::string(24u * 1024u * 1024u, 'A')};
  if (fault == "silent") {
    // No answer: the server waits until it is told to end (its standard input closes).
    pollfd input{0, POLLIN, 0};
    while (poll(&input, 1, -1) < 0 && errno == EINTR) {
    }
    return {200, ""};
  }
  velk::BufferPtr encoded(VELK_Buffer_new(nullptr, uint32_t(answer.size() * 4 / 3 + 16), 0, 0));
  VELK_Base64_Encode(reinterpret_cast<const uint8_t *>(answer.data()), uint32_t(answer.size()), encoded.get(), 0);
  return {200, std::string(VELK_Buffer_GetStart(encoded.get()), VELK_Buffer_GetUsedBytes(encoded.get()))};
}

}  // namespace

int main(int argc, char **argv) {
  std::string fixtureDir, workDir;
  fintsbank::Variation variation;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--fixture") == 0)
      fixtureDir = argv[i + 1];
    else if (strcmp(argv[i], "--work") == 0)
      workDir = argv[i + 1];
    else if (strcmp(argv[i], "--poll-seconds") == 0)
      variation.pollSeconds = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--hide-job") == 0 && (strlen(argv[i + 1]) == 5 || (strlen(argv[i + 1]) > 6 && argv[i + 1][5] == ':')))
      variation.hiddenJobs.push_back(argv[i + 1]);
    else if (strcmp(argv[i], "--tan-retries") == 0)
      variation.tanRetries = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--refuse-system-id") == 0)
      variation.systemIdRefusals = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--rename-user") == 0 && argv[i + 1][0] != '\0')
      variation.renamedUserId = argv[i + 1];
    else if (strcmp(argv[i], "--fault") == 0 && strchr(argv[i + 1], ':') != nullptr)
      variation.faults.push_back(argv[i + 1]);
    else
      return usage();
  }
  if (fixtureDir.empty() || workDir.empty() || argc % 2 == 0)
    return usage();
  fintsbank::Fixture fixture;
  std::string error;
  if (!fintsbank::loadFixture(fixtureDir, variation, &fixture, &error)) {
    fprintf(stderr, "fints-server: %s\n", error.c_str());
    return 1;
  }
  fintsbank::Bank bank(std::move(fixture), workDir + "/requests.rec");
  testsupport::TlsServer server(workDir, [&bank](const testsupport::HttpRequest &r) { return serve(bank, r); });
  if (server.url().empty()) {
    fprintf(stderr, "fints-server: cannot listen on 127.0.0.1 or make the certificate in %s\n", workDir.c_str());
    return 1;
  }
  running = &server;
  signal(SIGTERM, stopServing);
  signal(SIGINT, stopServing);
  signal(SIGPIPE, SIG_IGN);
  printf("%s/fints\n", server.url().c_str());
  fflush(stdout);
  server.serve(0);
  running = nullptr;
  return 0;
}
