// Messages of one dialog, and the TAN steps of one order.
#include "dialog.h"

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <algorithm>
#include <random>

namespace zv::fints {
namespace {

// A fresh control reference for each signature (it only ties header and trailer together).
std::string controlReference() {
  static std::random_device source;
  return std::to_string(1000000000u + source() % 1000000000u);
}

// TANs typed for one order before it counts as refused, where the bank allows new tries.
const int maxTanAttempts = 3;

// The next TAN prompt after a refused TAN: the bank's new order reference and challenge when
// it sent them, else the previous ones, with a note that the TAN was wrong.
void retryChallenge(const TanAnswer &again, const std::string &bankText, TanAnswer *challenge) {
  if (!again.orderReference.empty())
    challenge->orderReference = again.orderReference;
  const TanChallenge &c = again.challenge;
  const bool fresh = c.kind == challenge->challenge.kind &&
                     (c.kind == TanKind::Flicker ? !c.flickerCode.empty()
                      : c.kind == TanKind::Image ? !c.image.empty()
                                                 : !c.text.empty());
  std::string text = bankText;
  if (fresh) {
    text = c.text;
    challenge->challenge = c;
  }
  challenge->challenge.text = "The bank did not accept the TAN. Please enter a new one.\n" + text;
}

}  // namespace

Dialog::Dialog(Transport transport, Party party, std::string securityFunction, std::string pin)
    : transport_(std::move(transport)), party_(std::move(party)), anonymous_(pin.empty()) {
  signature_.securityFunction = std::move(securityFunction);
  signature_.pin = std::move(pin);
}

Dialog::~Dialog() {
  wipeSecret(signature_.pin);
}

int Dialog::fail(int rv, std::string why) {
  failure_ = std::move(why);
  ended_ = true;
  return rv;
}

bool Dialog::answersThisMessage(const std::vector<Segment> &segments) {
  if (segments.empty() || segments.front().code() != "HNHBK") {
    failure_ = "The bank's answer has no message header.";
    return false;
  }
  const Segment &head = segments.front();
  const std::string number = std::to_string(messageNumber_);
  const std::string &answered = head.text(5, 1);
  if (head.text(4) != number) {
    failure_ = "The bank's answer carries message number " + head.text(4) + " instead of " + number + ".";
    return false;
  }
  if (!answered.empty() && answered != number) {
    failure_ = "The bank's answer refers to message " + answered + " instead of " + number + ".";
    return false;
  }
  const std::string &id = head.text(3);
  if (dialogId_ != "0" && id != dialogId_) {
    failure_ = "The bank's answer belongs to dialog \"" + id + "\", not to dialog \"" + dialogId_ + "\".";
    return false;
  }
  return true;
}

int Dialog::send(std::vector<Segment> orders, const std::string &tan, Answer *answer) {
  if (ended_) {
    failure_ = "The dialog with the bank has ended.";
    return VELK_ERROR_NOT_OPEN;
  }
  failure_.clear();
  notDelivered_ = false;
  messageNumber_++;
  firstOrder_ = anonymous_ ? 2 : 3;
  textsToLatin1(orders);
  Signature signature = signature_;
  signature.tan = tan;
  signature.controlReference = controlReference();
  velk::TimePtr now(VELK_CurrentTime());
  std::string message =
      buildMessage(dialogId_, messageNumber_, std::move(orders), party_, anonymous_ ? nullptr : &signature, now.get());
  wipeSecret(signature.pin);
  wipeSecret(signature.tan);
  std::string reply, why;
  int rv = transport_(message, &reply, &why);
  wipeSecret(message);
  // After a failed exchange the bank's state is unknown: nothing more goes into the dialog.
  if (rv == VELK_ERROR_USER_ABORTED)
    return fail(rv, "The exchange with the bank was aborted.");
  if (rv == VELK_ERROR_TIMEOUT)
    return fail(rv, why.empty() ? "The bank did not answer in time." : why);
  notDelivered_ = rv == VELK_ERROR_NOT_AVAILABLE || rv == VELK_ERROR_INVALID;
  if (rv < 0)
    return fail(rv, why.empty() ? "The bank could not be reached." : why);
  std::string error;
  Answer a;
  if (!openMessage(reply, &a.segments, &error))
    return fail(VELK_ERROR_BAD_DATA, "The bank's answer cannot be read: " + error + ".");
  textsFromLatin1(a.segments);
  a.codes = returnCodes(a.segments);
  // A refused PIN is never sent again, whatever else the answer says.
  if (zv::fints::pinRefused(judge(a.codes, 0).outcome)) {
    wipeSecret(signature_.pin);
    pinRefused_ = true;
    ended_ = true;
  }
  // An answer cut on the way is not taken, not even in part (a refused PIN in what arrived
  // is still forgotten).
  if (!isWholeMessage(reply, a.segments, &error))
    return fail(VELK_ERROR_BAD_DATA, "The bank's answer is incomplete (" + error + ") and was not taken.");
  if (!answersThisMessage(a.segments))
    return fail(VELK_ERROR_BAD_DATA, failure_);
  if (dialogId_ == "0" && !a.segments.front().text(3).empty())
    dialogId_ = a.segments.front().text(3);
  for (const ReturnCode &rc : a.codes)
    if (rc.segment == 0 && rc.code == "9800")
      ended_ = true;
  *answer = std::move(a);
  return 0;
}

int runOrder(Dialog &dialog, std::vector<Segment> orders, const TanSetup &tan, TanUser &user, Verdict *verdict,
             Answer *answer, size_t tanAt) {
  if (orders.empty())
    return VELK_ERROR_INVALID;
  const std::string code = orders.front().code();
  if (tan.version > 0)
    orders.insert(orders.begin() + long(std::min(tanAt, orders.size())),
                  tanProcess4(tan.version, code, tan.method.mediumRequired == 2 ? tan.medium : ""));
  const size_t count = orders.size();
  // Every answer of the order is kept: the caller learns from all of them.
  Answer step;
  answer->segments.clear();
  answer->codes.clear();
  auto exchange = [&](std::vector<Segment> segments, const std::string &tanText) {
    int rv = dialog.send(std::move(segments), tanText, &step);
    if (rv == 0) {
      answer->segments.insert(answer->segments.end(), step.segments.begin(), step.segments.end());
      answer->codes.insert(answer->codes.end(), step.codes.begin(), step.codes.end());
    }
    return rv;
  };
  int rv = exchange(std::move(orders), "");
  if (rv < 0)
    return rv;
  // The gravest verdict on any segment of the message decides.
  std::vector<int> numbers;
  for (size_t i = 0; i < count; i++)
    numbers.push_back(dialog.numberOf(i));
  *verdict = judge(step.codes, numbers);
  if (verdict->outcome != Outcome::TanNeeded && verdict->outcome != Outcome::Decoupled)
    return 0;

  TanAnswer challenge;
  TanKind kind = verdict->outcome == Outcome::Decoupled ? TanKind::Decoupled : tan.kind;
  if (!readTanAnswer(step.segments, kind, &challenge)) {
    // The bank holds the order waiting for its TAN: it is not refused, and not executed.
    verdict->outcome = Outcome::Held;
    verdict->message = "The bank asked for a TAN without a usable challenge (" + verdict->message +
                       "); it holds the order without TAN, which is not executed.";
    return 0;
  }
  if (kind != TanKind::Decoupled) {
    const std::string bankText = challenge.challenge.text;
    for (int attempt = 1;; attempt++) {
      std::string tanText;
      rv = user.askTan(challenge.challenge, tanText);
      if (rv < 0)
        return rv;
      rv = exchange({tanProcess2(tan.version, challenge.orderReference)}, tanText);
      wipeSecret(tanText);
      if (rv < 0)
        return rv;
      *verdict = judge(step.codes, dialog.numberOf(0));
      // A bank that keeps the order open after a wrong TAN answers with a TAN segment again
      // (perhaps with a new challenge); otherwise the order is refused.
      TanAnswer again;
      if (verdict->outcome != Outcome::TanRefused || attempt >= maxTanAttempts ||
          !readTanAnswer(step.segments, kind, &again))
        return 0;
      retryChallenge(again, bankText, &challenge);
    }
  }
  // Decoupled: ask for the approval's status until it came, within the bank's limits.
  const int queries = tan.method.maxStatusQueries > 0 ? tan.method.maxStatusQueries : 1;
  for (int i = 0; i < queries; i++) {
    rv = tan.method.autoPolling ? user.wait(i == 0 ? tan.method.firstWait : tan.method.nextWait, challenge.challenge)
                                : user.confirm(challenge.challenge);
    if (rv < 0)
      return rv;
    rv = exchange({tanProcessS(tan.version, challenge.orderReference)}, "");
    if (rv < 0)
      return rv;
    *verdict = judge(step.codes, dialog.numberOf(0));
    // Some banks answer a status query with their first "approve on the device" again.
    if (verdict->outcome != Outcome::DecoupledPending && verdict->outcome != Outcome::Decoupled)
      return 0;
  }
  // The user may still approve it on the device: its outcome is the bank's to tell.
  verdict->outcome = Outcome::Held;
  verdict->message = "The approval did not arrive within the " + std::to_string(queries) +
                     " status queries the bank allows; it may still be approved and executed. Look at the "
                     "account's statements before sending the order again.";
  return 0;
}

}  // namespace zv::fints
