// Classifying the bank's return codes.
#include "codes.h"

#include <zentavo/transaction.h>

#include <algorithm>
#include <iterator>

namespace zv::fints {
namespace {

// Bank texts are shown to the user: printable characters only, and not too many.
std::string cleanText(const std::string &text) {
  std::string out;
  for (unsigned char c : text)
    if (c >= 0x20 && c != 0x7f)
      out += char(c);
  if (out.size() > 200)
    out.resize(200);
  return out;
}

// The return codes with a meaning of their own; any other 9xxx is a failure.
struct CodeOutcome {
  const char *code;
  Outcome outcome;
};
constexpr CodeOutcome kCodeOutcomes[] = {
    {"9340", Outcome::PinRefused},       {"9910", Outcome::PinRefused},
    {"9930", Outcome::PinRefused},       {"9942", Outcome::PinRefused},
    {"9931", Outcome::Locked},           {"3938", Outcome::Locked},
    {"9941", Outcome::TanRefused},       {"9075", Outcome::ScaMissing},
    {"9391", Outcome::SystemIdRefused},  {"3956", Outcome::DecoupledPending},
    {"3955", Outcome::Decoupled},        {"0030", Outcome::TanNeeded},
    {"3040", Outcome::MoreData},         {"3076", Outcome::ScaExempt},
    {"3010", Outcome::NoData},
};

Outcome classify(const std::string &code) {
  auto it = std::find_if(std::begin(kCodeOutcomes), std::end(kCodeOutcomes),
                         [&](const CodeOutcome &c) { return code == c.code; });
  if (it != std::end(kCodeOutcomes))
    return it->outcome;
  if (!code.empty() && code[0] == '9')
    return Outcome::Failed;
  return Outcome::Done;
}

// Higher is graver; the gravest code of a segment decides.
int gravity(Outcome o) {
  switch (o) {
  case Outcome::Done: return 0;
  case Outcome::ScaExempt: return 1;
  case Outcome::NoData: return 2;
  case Outcome::MoreData: return 3;
  case Outcome::TanNeeded: return 4;
  case Outcome::Decoupled: return 5;
  case Outcome::DecoupledPending: return 6;
  case Outcome::ScaMissing: return 7;
  case Outcome::TanRefused: return 8;
  case Outcome::Incomplete: return 9;
  case Outcome::Held: return 9;
  case Outcome::Failed: return 9;
  case Outcome::SystemIdRefused: return 10;
  case Outcome::Locked: return 11;
  case Outcome::PinRefused: return 12;
  }
  return 9;
}

}  // namespace

std::vector<ReturnCode> returnCodes(const std::vector<Segment> &answer) {
  std::vector<ReturnCode> codes;
  for (const Segment &s : answer) {
    bool whole = s.code() == "HIRMG";
    if (!whole && s.code() != "HIRMS")
      continue;
    for (size_t i = 1; i < s.elements.size(); i++) {
      ReturnCode rc;
      rc.code = s.text(i, 0);
      rc.text = cleanText(s.text(i, 2));
      for (size_t p = 3; p < s.element(i).size(); p++)
        rc.params.push_back(cleanText(s.text(i, p)));
      rc.segment = whole ? 0 : s.reference();
      if (rc.code.size() == 4)
        codes.push_back(std::move(rc));
    }
  }
  return codes;
}

Verdict judge(const std::vector<ReturnCode> &codes, int segment) {
  Verdict v;
  int worst = -1;
  // The segment's own codes first, so that on equal gravity its own text is shown.
  for (bool own : {true, false})
    for (const ReturnCode &rc : codes) {
      Outcome o = classify(rc.code);
      // A refused PIN or locked access concerns every order, whatever segment it names.
      bool applies = own ? rc.segment == segment
                         : rc.segment != segment && ((rc.segment == 0 && rc.code != "3060" && rc.code != "9050") ||
                                                     pinRefused(o));
      // On equal gravity a code that says why goes before the bare "dialog aborted".
      const bool explains = gravity(o) == worst && v.message.rfind("9800", 0) == 0 && rc.code != "9800";
      if (!applies || (gravity(o) <= worst && !explains))
        continue;
      worst = gravity(o);
      v.outcome = o;
      v.message = rc.code + ": " + rc.text;
      v.touchdown = o == Outcome::MoreData && !rc.params.empty() ? rc.params[0] : "";
    }
  // A failure is explained by every error the bank gave with it (the reason "9120" of a
  // dialog aborted with "9800"), the segment's own first.
  if (v.outcome != Outcome::Failed)
    return v;
  for (bool own : {true, false})
    for (const ReturnCode &rc : codes) {
      const bool applies = own ? rc.segment == segment : rc.segment != segment && rc.segment == 0 && rc.code != "9050";
      const std::string line = rc.code + ": " + rc.text;
      if (applies && rc.code[0] == '9' && v.message.find(line) == std::string::npos)
        v.message += "; " + line;
    }
  return v;
}

Verdict judge(const std::vector<ReturnCode> &codes, const std::vector<int> &segments) {
  Verdict worst;
  int gravest = -1;
  for (int segment : segments) {
    Verdict v = judge(codes, segment);
    if (gravity(v.outcome) > gravest) {
      gravest = gravity(v.outcome);
      worst = v;
    }
  }
  return worst;
}

int jobStatusOf(Outcome outcome) {
  switch (outcome) {
  case Outcome::Done:
  case Outcome::NoData:
  case Outcome::ScaExempt:
    return ZV_Transaction_StatusAccepted;
  case Outcome::TanRefused:
  case Outcome::Failed:
    return ZV_Transaction_StatusRejected;
  case Outcome::PinRefused:
  case Outcome::Locked:
  case Outcome::Incomplete:
  case Outcome::ScaMissing:
  case Outcome::SystemIdRefused:
    return ZV_Transaction_StatusError;
  case Outcome::Held:
    return ZV_Transaction_StatusSent;
  case Outcome::MoreData:
  case Outcome::TanNeeded:
  case Outcome::Decoupled:
  case Outcome::DecoupledPending:
    return ZV_Transaction_StatusUnknown;
  }
  return ZV_Transaction_StatusError;
}

}  // namespace zv::fints
