#pragma once
// The bank behind the test server: takes one customer message (its bytes), checks its frame
// (size, dialog id, message number, signature envelope), records its segments and answers
// each order as the fixture says, keeping the state of every open dialog.
#include "fixture.h"

#include <map>
#include <set>

namespace fintsbank {

class Bank {
public:
  // recordFile gets every segment received (see recordSegments).
  Bank(Fixture fixture, std::string recordFile);
  // The bank's answer to a customer message.
  std::string answer(const std::string &message);
  // The fault of the HTTP exchange the last answer goes out with ("http500", "http503",
  // "redirect", "oversized", "silent"), "" when none; asking clears it.
  std::string takeHttpFault();

private:
  struct PendingOrder {
    Segment order;
    const TanMethod *method = nullptr;
    int pollsLeft = 0;
    int retriesLeft = 0;  // new TANs taken after a wrong one
  };
  struct DialogState {
    int lastMessage = 0;
    bool anonymous = true;
    bool synchronising = false;
    const User *user = nullptr;
    std::map<std::string, PendingOrder> pending;  // by order reference
  };
  struct Reply;
  struct Request;

  void handle(const Segment &s, Request &request, DialogState &dialog, Reply &reply);
  void handleTan(const Segment &s, Request &request, DialogState &dialog, Reply &reply);
  // Runs a job (a segment answered under number answerTo) and adds its codes and data.
  void runJob(const Segment &job, int answerTo, Reply &reply);
  // The account a job names (its first data element), NULL when the bank has none such.
  const Account *accountOf(const Segment &job) const;
  // False when the job's account element is empty.
  bool namesAccount(const Segment &job) const;
  const TanMethod *methodOf(const std::string &securityFunction) const;
  std::string frame(const std::string &dialogId, int messageNumber, bool sign, Reply &reply) const;

  Fixture fixture_;
  std::string recordFile_;
  // The fault of the message just received, "" when none; each fault is used once.
  std::string faultFor(const std::vector<Segment> &segments);
  // The machine-readable challenge of the next order with the method.
  std::string hhdChallenge(const TanMethod &method) const;

  std::map<std::string, DialogState> dialogs_;
  std::string httpFault_;
  int dialogCount_ = 0;
  int orderCount_ = 0;
  std::set<std::string> standingOrders_;  // ids of the standing orders the bank keeps
};

// Appends the segments of one message to the record file: per segment a line
// "<dialog id> <message number> <byte count>" and the segment's bytes and a line break. The
// PIN and TAN of the signature trailer are written as "***".
void recordSegments(const std::string &file, const std::string &dialogId, int messageNumber,
                    const std::vector<Segment> &segments);

}  // namespace fintsbank
