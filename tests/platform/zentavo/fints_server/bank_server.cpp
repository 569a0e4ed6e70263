/*
 * Starts the test server as a child process, learns its address from the first line it prints, and
 * reads back the segments it records in the work directory. The constructor keeps the write end of
 * the child's standard input open for as long as the object lives, and the destructor closes it
 * and then waits for the child. requests() parses the record file anew on each call, codes()
 * groups that result by message, and addUser() registers a banking user that points at the
 * server's address and CA file.
 */
#include "bank_server.h"

#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/user.h>

#include <velkano/dbnode.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char **environ;

namespace fintstest {

BankServer::BankServer(ServerOptions options) {
  int in[2], out[2];
  // Close-on-exec keeps the pipe ends out of the child except the copies made on 0 and 1. If the
  // child inherited in[1], it would hold its own standard input open and never see it end.
  if (pipe2(in, O_CLOEXEC) != 0)
    return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<std::string> args{FINTS_SERVER_BIN, "--fixture", options.fixtureDir, "--work", work_.path()};
  if (options.pollSeconds >= 0) {
    args.push_back("--poll-seconds");
    args.push_back(std::to_string(options.pollSeconds));
  }
  for (const auto &[option, values] : {std::pair{"--hide-job", &options.hiddenJobs},
                                       std::pair{"--fault", &options.faults}})
    for (const std::string &value : *values) {
      args.push_back(option);
      args.push_back(value);
    }
  for (const auto &[option, count] : {std::pair{"--tan-retries", options.tanRetries},
                                      std::pair{"--refuse-system-id", options.systemIdRefusals}})
    if (count > 0) {
      args.push_back(option);
      args.push_back(std::to_string(count));
    }
  if (!options.renamedUserId.empty()) {
    args.push_back("--rename-user");
    args.push_back(options.renamedUserId);
  }
  // These pointers refer into the strings of args, so args must not change from here until the
  // spawn.
  std::vector<char *> argv;
  for (std::string &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  stdinPipe_ = in[1];
  if (rc != 0) {
    // Keeps the destructor from waiting for a child that never started; it still closes the pipe.
    pid_ = -1;
    close(out[0]);
    return;
  }
  // The first line is the address; a server that says nothing for long is taken as failed.
  std::string line;
  char c;
  pollfd p{out[0], POLLIN, 0};
  // The 30 seconds apply to each byte, not to the whole line.
  while (poll(&p, 1, 30000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
    line += c;
  close(out[0]);
  if (line.rfind("https://127.0.0.1:", 0) == 0)
    url_ = line;
}

BankServer::~BankServer() {
  // A closed standard input ends the server.
  if (stdinPipe_ >= 0)
    close(stdinPipe_);
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::vector<Received> BankServer::requests() const {
  std::ifstream in(work_.file("requests.rec"), std::ios::binary);
  std::vector<Received> out;
  std::string dialogId;
  int messageNumber = 0;
  size_t length = 0;
  while (in >> dialogId >> messageNumber >> length) {
    in.get();  // the line break after the head
    // The bytes are read by count because a segment may itself contain line breaks.
    std::string bytes(length, '\0');
    in.read(bytes.data(), std::streamsize(length));
    in.get();
    std::vector<zv::fints::Segment> segments;
    std::string error;
    // A cut-off or unparsable record ends the list, and the records before it are kept.
    if (!in || !zv::fints::parseSegments(bytes, &segments, &error) || segments.size() != 1)
      break;
    out.push_back(Received{dialogId, messageNumber, std::move(segments[0])});
  }
  return out;
}

std::vector<std::string> BankServer::codes(size_t message) const {
  std::vector<std::string> out;
  std::string lastKey;
  size_t index = 0;
  bool first = true;
  for (const Received &r : requests()) {
    const std::string key = r.dialogId + " " + std::to_string(r.messageNumber);
    // A message is a run of records with the same dialog id and number: keys "0 1", "0 1", "0 2"
    // get the indexes 0, 0, 1.
    if (!first && key != lastKey)
      index++;
    first = false;
    lastKey = key;
    if (index == message)
      out.push_back(r.segment.code() + ":" + std::to_string(r.segment.number()));
  }
  return out;
}

uint32_t addUser(ZV_BANKING *banking, const BankServer &bank, const char *bankCode, const char *userId,
                 const char *tanMethod) {
  zv::UserPtr user(ZV_User_new());
  ZV_User_SetProvider(user.get(), "fints");
  ZV_User_SetCountry(user.get(), "de");
  ZV_User_SetBankCode(user.get(), bankCode);
  ZV_User_SetUserId(user.get(), userId);
  ZV_User_SetCustomerId(user.get(), userId);
  ZV_User_SetServerUrl(user.get(), bank.url().c_str());
  ZV_User_SetTanMethod(user.get(), tanMethod);
  VELK_DB_SetCharValue(ZV_User_GetProviderData(user.get()), VELK_DB_FLAGS_OVERWRITE_VARS, "caFile",
                       bank.caFile().c_str());
  // Returns 0 when the user can't be added; the unique id is read only after adding succeeded.
  if (ZV_Banking_AddUser(banking, user.get()) != 0)
    return 0;
  return ZV_User_GetUniqueId(user.get());
}

}  // namespace fintstest
