#pragma once
// Customer messages of the online banking protocol put together (header, PIN/TAN security
// envelope, signature, orders, trailer), bank messages opened, and traces without secrets.
#include "syntax.h"

typedef struct VELK_TIME VELK_TIME;

namespace zv::fints {

// Who speaks: bank code, user id and the customer system id ("0" before synchronisation).
struct Party {
  std::string bankCode;
  std::string userId;
  std::string systemId = "0";
};

// The signature of a personal message: the TAN method's security function ("999" for PIN
// only), the control reference repeated in the trailer, the PIN and, when one is sent, the TAN.
struct Signature {
  std::string securityFunction = "999";
  std::string controlReference;
  std::string pin;
  std::string tan;
};

// The whole customer message: orders are numbered from 3 (signed) or 2 (anonymous: no
// envelope and no signature when signature is NULL); the size field counts every byte.
std::string buildMessage(const std::string &dialogId, int messageNumber, std::vector<Segment> orders,
                         const Party &party, const Signature *signature, const VELK_TIME *now);

// Parses a bank message and replaces its encryption container by the segments it holds
// → true, or false with the reason.
bool openMessage(std::string_view bytes, std::vector<Segment> *segments, std::string *error);

// Checks that an opened bank message arrived whole: its header's size is the number of bytes
// received, it ends with its trailer, and a signature it opens is closed → true, or false
// with what is missing (a message cut on the way parses up to the cut).
bool isWholeMessage(std::string_view bytes, const std::vector<Segment> &segments, std::string *error);

// Bank messages are written in ISO-8859-1. The texts of an opened answer (not its binary
// data) are made UTF-8; those of orders are made ISO-8859-1 before they are sent (characters
// it lacks are approximated or become "?").
std::string latin1ToUtf8(std::string_view bytes);
void textsFromLatin1(std::vector<Segment> &segments);
void textsToLatin1(std::vector<Segment> &segments);

// The message as text for a trace, with PIN and TAN replaced by "***"; binary data longer
// than a line is shortened. A message that does not parse is not shown at all.
std::string traceMessage(std::string_view bytes);

}  // namespace zv::fints
