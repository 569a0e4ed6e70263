#pragma once
// The bank's HTTPS address as a transport of the dialog: each message goes base64-encoded
// in a POST, the answer comes back base64-encoded. Plain HTTP is refused; the certificate
// and host name are always checked.
#include "dialog.h"

#include <cstdint>

namespace zv::fints {

// True when the user wants the exchange ended (asked about once a second while it runs).
using AbortCheck = std::function<bool()>;

// Time one exchange with the bank may take at most, in milliseconds. The HTTP layer ends an
// exchange sooner when the server sends nothing for 60 s; a bank answers within seconds as
// a rule, and the three minutes leave room for a large answer over a slow line.
constexpr uint32_t exchangeDeadlineMs = 180000;

// Posts one message → 0 with the decoded answer, -6 for an address that is not https, -67
// when the server's certificate was refused (the message was not sent), -103 when the
// exchange failed (no connection, the connection broke) or the bank answered with another
// status than 200, -101 for an answer that is not base64 or too large, -34 when the bank
// took longer than the deadline, -4 when aborted; *failure (when given) says which for the
// user. caFile (a PEM file, "" for the system's store) names the
// certificates the server's certificate must come from.
int postMessage(const std::string &url, const std::string &caFile, const std::string &message,
                std::string *answer, const AbortCheck &aborted = nullptr,
                uint32_t deadlineMs = exchangeDeadlineMs, std::string *failure = nullptr);

// Connects to the bank's https address (the certificate and host name checked) without
// sending anything → 0, or negative with the reason as postMessage gives it.
int checkConnection(const std::string &url, const std::string &caFile, const AbortCheck &aborted = nullptr,
                    uint32_t deadlineMs = exchangeDeadlineMs, std::string *failure = nullptr);

inline Transport httpsTransport(std::string url, std::string caFile = "", AbortCheck aborted = nullptr,
                                uint32_t deadlineMs = exchangeDeadlineMs) {
  return [url, caFile, aborted, deadlineMs](const std::string &message, std::string *answer, std::string *failure) {
    return postMessage(url, caFile, message, answer, aborted, deadlineMs, failure);
  };
}

// The transport with each message and answer written to the log at debug level, PIN and
// TAN replaced by "***".
Transport tracedTransport(Transport inner);

}  // namespace zv::fints
