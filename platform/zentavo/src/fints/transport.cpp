// Messages to the bank over HTTPS.
#include "transport.h"

#include "../common.h"

#include <velkano/base64.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/http.h>
#include <velkano/logger.h>

namespace zv::fints {

namespace {

// Bridges the session's C callback to the AbortCheck that data points to; the two progress counts
// are not used.
int askAborted(void *data, uint64_t, uint64_t) {
  return (*static_cast<const AbortCheck *>(data))() ? 1 : 0;
}

// A session for the bank's https address with the CA file, deadline and abort check, ready
// for its exchange → NULL when the address is not https (why says so) or does not make one.
velk::HttpSessionPtr bankSession(const std::string &url, const std::string &caFile, const AbortCheck &aborted,
                                 uint32_t deadlineMs, std::string &why) {
  if (url.size() < 8 || !equalsIgnoreCase(url.substr(0, 8), "https://")) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "The bank's address must be an https address");
    why = url.size() >= 7 && equalsIgnoreCase(url.substr(0, 7), "http://")
              ? "The bank's address is plain HTTP (http://), which is refused: PIN and TANs go only over https."
              : "The bank's address is no https address; nothing was sent.";
    return nullptr;
  }
  velk::HttpSessionPtr session(VELK_HttpSession_new(url.c_str(), "https", 443));
  // Here and when the initialisation fails, why keeps the text it came with; only a refused
  // address sets it.
  if (!session)
    return nullptr;
  // The body arrives base64-encoded, four characters for three bytes, so the parser's limit is
  // scaled up: 16777216 / 3 * 4 + 4096 = 22373716 bytes.
  VELK_HttpSession_SetMaxBodySize(session.get(), maxMessageBytes / 3 * 4 + 4096);
  if (!caFile.empty())
    VELK_HttpSession_SetCaFile(session.get(), caFile.c_str());
  VELK_HttpSession_SetDeadline(session.get(), deadlineMs);
  // The session gets a pointer to the caller's AbortCheck, not a copy, so that object must outlive
  // the exchange. An empty one is not registered, as calling it would throw.
  if (aborted)
    VELK_HttpSession_SetProgressFn(session.get(), askAborted, const_cast<AbortCheck *>(&aborted));
  if (VELK_HttpSession_Init(session.get()) < 0)
    return nullptr;
  return session;
}

// What the user is told of a failed exchange (rv < 0) → rv; a refused certificate becomes
// VELK_ERROR_NOT_AVAILABLE: the exchange ended before anything was sent.
int failedExchange(const VELK_HTTPSESSION *session, int rv, uint32_t deadlineMs, std::string &why) {
  // Must come before the plain VELK_ERROR_IO case below: both arrive with the same code, and only
  // the session can tell them apart.
  if (rv == VELK_ERROR_IO && VELK_HttpSession_CertificateRefused(session)) {
    why = "The bank's server certificate was refused (it is not trusted or does not name the server).";
    return VELK_ERROR_NOT_AVAILABLE;
  }
  // Rounded up to whole seconds: 180000 ms gives 180, 1500 ms gives 2.
  if (rv == VELK_ERROR_TIMEOUT)
    why = "The bank did not answer in time (" + std::to_string((deadlineMs + 999) / 1000) + " s allowed).";
  else if (rv == VELK_ERROR_IO)
    why = "The bank could not be reached.";
  else if (rv == VELK_ERROR_BAD_DATA)
    why = "The bank's answer is larger than " + std::to_string(maxMessageBytes / (1024 * 1024)) +
          " MB and was not taken.";
  // Codes without a case above, such as an abort, go back with why unchanged.
  return rv;
}

// The address a redirection names, as it may be shown: printable characters, at most 200.
std::string shownAddress(const char *url) {
  std::string shown;
  // Blanks, control bytes and bytes beyond ASCII become "?", whether char is signed or not, so the
  // server's text cannot break the line of the message.
  for (const char *c = url; *c && shown.size() < 200; c++)
    shown += *c > 0x20 && *c < 0x7f ? *c : '?';
  return shown;
}

}  // namespace

int checkConnection(const std::string &url, const std::string &caFile, const AbortCheck &aborted,
                    uint32_t deadlineMs, std::string *failure) {
  // Takes the reason when the caller wants none, so that the helpers can write to why without a
  // test.
  std::string ignored;
  std::string &why = failure ? *failure : ignored;
  velk::HttpSessionPtr session = bankSession(url, caFile, aborted, deadlineMs, why);
  if (!session)
    return VELK_ERROR_INVALID;
  int rv = VELK_HttpSession_Connect(session.get());
  // Closed on success and failure alike; the session object itself lives until the return, so
  // failedExchange can still ask it about the certificate.
  VELK_HttpSession_Fini(session.get());
  return rv < 0 ? failedExchange(session.get(), rv, deadlineMs, why) : 0;
}

int postMessage(const std::string &url, const std::string &caFile, const std::string &message,
                std::string *answer, const AbortCheck &aborted, uint32_t deadlineMs, std::string *failure) {
  std::string ignored;
  std::string &why = failure ? *failure : ignored;
  velk::HttpSessionPtr session = bankSession(url, caFile, aborted, deadlineMs, why);
  if (!session)
    return VELK_ERROR_INVALID;
  // Room for the encoded form with its padding: 100 bytes need 136 characters and get 133 + 16 =
  // 149.
  velk::BufferPtr body = velk::newBuffer(uint32_t(message.size() * 4 / 3 + 16));
  VELK_Base64_Encode(reinterpret_cast<const uint8_t *>(message.data()), uint32_t(message.size()), body.get(), 0);
  int rv = VELK_HttpSession_SendPacket(session.get(), "POST", reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(body.get())),
                                       VELK_Buffer_GetUsedBytes(body.get()));
  velk::BufferPtr reply = velk::newBuffer(4096);
  // From here rv is a negative error or the HTTP status; a failed send keeps its own error, as no
  // answer is read then.
  if (rv >= 0)
    rv = VELK_HttpSession_RecvPacket(session.get(), reply.get());
  VELK_HttpSession_Fini(session.get());
  if (rv < 0)
    return failedExchange(session.get(), rv, deadlineMs, why);
  // Any other status fails, other 2xx codes included.
  if (rv != 200) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "The bank answered with HTTP status %d", rv);
    why = "The bank's server answered with HTTP status " + std::to_string(rv) + ".";
    // A bank that moved names its new address; it is not followed (the message holds the
    // PIN), the user may check it and change the address.
    if (const char *moved = VELK_HttpSession_GetRedirectUrl(session.get()))
      why = "The bank's server answered with HTTP status " + std::to_string(rv) +
            ": it points to another address, " + shownAddress(moved) +
            ". The message was not sent there; check the bank's address.";
    // The same code as for a broken connection, though the server did answer: it does not prove
    // that the message never arrived.
    return VELK_ERROR_IO;
  }
  // Decoding shrinks the data, so the encoded size is enough.
  velk::BufferPtr decoded = velk::newBuffer(VELK_Buffer_GetUsedBytes(reply.get()) + 16);
  if (VELK_Base64_Decode(reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(reply.get())),
                         VELK_Buffer_GetUsedBytes(reply.get()), decoded.get()) < 0) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "The bank's answer is not base64");
    why = "The bank's answer is not in the transport encoding (base64).";
    return VELK_ERROR_BAD_DATA;
  }
  // The only place that writes *answer; every failure leaves it as it was. Copying by length keeps
  // zero bytes in binary data.
  answer->assign(VELK_Buffer_GetStart(decoded.get()), VELK_Buffer_GetUsedBytes(decoded.get()));
  return 0;
}

Transport tracedTransport(Transport inner) {
  return [inner](const std::string &message, std::string *answer, std::string *failure) {
    // Asked anew for each message, so a changed log level counts from the next exchange, and no
    // trace text is built when it would not be logged.
    const bool tracing = VELK_Logger_GetLevel(ZV_LOGDOMAIN) >= VELK_LoggerLevel_Debug;
    if (tracing)
      VELK_LOG_DEBUG(ZV_LOGDOMAIN, "Message to the bank:\n%s", traceMessage(message).c_str());
    int rv = inner(message, answer, failure);
    // After a failure *answer may hold nothing of this exchange, so only a successful one is
    // traced.
    if (tracing && rv == 0)
      VELK_LOG_DEBUG(ZV_LOGDOMAIN, "Answer of the bank:\n%s", traceMessage(*answer).c_str());
    return rv;
  };
}

}  // namespace zv::fints
