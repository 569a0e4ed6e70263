#pragma once
// The bank's return codes: read from its answer and turned into what happens to each order.
#include "syntax.h"

namespace zv::fints {

struct ReturnCode {
  std::string code;  // four digits
  std::string text;  // the bank's text, cut to printable characters
  std::vector<std::string> params;
  int segment = 0;   // the customer segment answered, 0 for the whole message
};

// Every return code of a bank answer: message-level (HIRMG) and per segment (HIRMS).
std::vector<ReturnCode> returnCodes(const std::vector<Segment> &answer);

enum class Outcome {
  Done,              // executed or accepted
  NoData,            // 3010: nothing found, not an error
  MoreData,          // 3040: ask again from the touchdown point
  ScaExempt,         // 3076: no strong authentication needed this time
  TanNeeded,         // 0030: a TAN must be sent for the order
  Decoupled,         // 3955: the user confirms on another device
  DecoupledPending,  // 3956: not confirmed yet
  TanRefused,        // 9941: the TAN was wrong or expired
  ScaMissing,        // 9075: the order needs a TAN segment
  SystemIdRefused,   // 9391: the bank does not know the customer system id (synchronise again)
  PinRefused,        // the PIN was wrong: never send it again without asking
  Locked,            // access is locked
  Incomplete,        // the answer lacks what the order asked for, or its pages stopped short
  Held,              // the bank holds the order (waiting for a TAN or an approval); outcome unknown
  Failed             // any other error
};

struct Verdict {
  Outcome outcome = Outcome::Done;
  std::string message;    // for the user: code and the bank's text
  std::string touchdown;  // MoreData: where to go on
};

// The verdict on the customer segment with that number (0: the message as a whole): its own
// codes and those of the whole message, the gravest deciding. A message-level "partial"
// warning or error (3060, 9050) leaves each segment to its own codes.
Verdict judge(const std::vector<ReturnCode> &codes, int segment);
// The gravest verdict on any of the segments (an order and its TAN segment).
Verdict judge(const std::vector<ReturnCode> &codes, const std::vector<int> &segments);

// The status a job gets for an outcome of its order (ZV_Transaction_Status...): executed 4,
// refused 5, held by the bank with an unknown outcome 3, anything else that failed 11; -1 for
// outcomes that are no end (TAN, paging).
int jobStatusOf(Outcome outcome);

// True when the outcome means the stored PIN must be forgotten.
inline bool pinRefused(Outcome outcome) {
  return outcome == Outcome::PinRefused || outcome == Outcome::Locked;
}

}  // namespace zv::fints
