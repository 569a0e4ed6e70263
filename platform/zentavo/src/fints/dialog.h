#pragma once
// One dialog with the bank: numbered messages under one dialog id, and an order run through
// the TAN steps the bank asks for (process 4, then a TAN with process 2, or the decoupled
// status queries of process S).
#include "codes.h"
#include "jobs.h"
#include "message.h"
#include "params.h"

#include <cstdint>
#include <functional>

namespace zv::fints {

// Sends one customer message (its bytes) and gives the bank's answer (its bytes) → 0 or
// negative, with the reason for the user in *failure where the transport knows it;
// VELK_ERROR_NOT_AVAILABLE and VELK_ERROR_INVALID say that the message never reached the
// bank. The HTTPS transport wraps both in base64.
using Transport = std::function<int(const std::string &message, std::string *answer, std::string *failure)>;

struct Answer {
  std::vector<Segment> segments;  // envelope opened
  std::vector<ReturnCode> codes;
};

class Dialog {
public:
  // A personal dialog signed with the PIN under the TAN method's security function, or an
  // anonymous one when pin is empty.
  Dialog(Transport transport, Party party, std::string securityFunction, std::string pin);
  ~Dialog();
  Dialog(const Dialog &) = delete;
  Dialog &operator=(const Dialog &) = delete;

  // Sends the orders (with the TAN in the signature when given) → 0, or negative with the
  // reason in failure(): the transport's error when the exchange failed, -101 when
  // its answer does not parse or does not answer this message of this dialog (its message
  // number, its reference, the dialog id the bank gave at first), -33 for a dialog that
  // ended. The bank's texts arrive in UTF-8.
  int send(std::vector<Segment> orders, const std::string &tan, Answer *answer);
  // Number the i-th order of the last message had.
  int numberOf(size_t i) const { return firstOrder_ + int(i); }
  const std::string &dialogId() const { return dialogId_; }
  // Number of the last message sent (0 before the first).
  int messageNumber() const { return messageNumber_; }
  // Why the last send failed.
  const std::string &failure() const { return failure_; }
  // The dialog takes no more messages: the bank aborted it (9800), refused the PIN, or an
  // exchange failed or did not fit. It is left without an end message.
  bool ended() const { return ended_; }
  // The bank refused the PIN or locked the access: the dialog forgot the PIN and has ended.
  bool pinRefused() const { return pinRefused_; }
  // The last send failed before its message left (the transport said it never reached the
  // bank: a refused server certificate, an address that is no bank's).
  bool notDelivered() const { return notDelivered_; }

private:
  Transport transport_;
  Party party_;
  Signature signature_;
  bool anonymous_;
  std::string dialogId_ = "0";
  int messageNumber_ = 0;
  int firstOrder_ = 0;
  std::string failure_;
  bool ended_ = false;
  bool pinRefused_ = false;
  bool notDelivered_ = false;

  // Checks that the answer belongs to the message just sent → true, or false with failure_.
  bool answersThisMessage(const std::vector<Segment> &segments);
  int fail(int rv, std::string why);
};

// What the TAN steps need from the user.
struct TanUser {
  std::function<int(const TanChallenge &challenge, std::string &tan)> askTan;  // 0, -4 aborted
  std::function<int(const TanChallenge &challenge)> confirm;  // decoupled without automatic polling
  // Waits before a status query of a decoupled approval, showing the bank's text → 0, -4 aborted.
  std::function<int(int seconds, const TanChallenge &challenge)> wait;
};

// How to authorise orders: the TAN segment's version (0: none is sent), the chosen method,
// the kind of its challenges and the TAN medium name when the method needs one.
struct TanSetup {
  int version = 0;
  TanMethodParams method;
  TanKind kind = TanKind::Text;
  std::string medium;
};

// Sends the order segments (with the TAN segment in process 4 for the first of them when
// tan.version > 0: a job, or identification and processing preparation at login; it goes
// after the orders, or before the one at tanAt) and goes
// through the TAN steps the bank asks for → 0 with the final verdict and in *answer every
// segment and return code of every answer of the order (a bank may put parameter data and
// the customer system id into the answer that asks for the TAN), -4 when the user aborted,
// other negatives when the dialog broke. A decoupled approval that did not come within the
// bank's status queries leaves the verdict Held: the user may still approve it.
int runOrder(Dialog &dialog, std::vector<Segment> orders, const TanSetup &tan, TanUser &user, Verdict *verdict,
             Answer *answer, size_t tanAt = SIZE_MAX);

}  // namespace zv::fints
