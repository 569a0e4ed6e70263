#pragma once
// HTTP sessions over libcurl: one request and its answer per session. Only "http" and
// "https" URLs are served; HTTPS certificates and host names are always checked, against
// the system's certificate store or the certificates of a CA file given to the session,
// and redirections are not followed (a 3xx answer is returned as its status).
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_HTTPSESSION VELK_HTTPSESSION;

// Flags of VELK_HttpSession_AddFlags.
#define VELK_HTTPSESSION_FLAGS_NO_REUSE 0x00000002u  // close the connection after the exchange

// A session for url; a URL without "scheme://" gets defaultScheme, one without a port
// gets defaultPort (0: the scheme's own). NULL for a missing URL.
VELK_HTTPSESSION *VELK_HttpSession_new(const char *url, const char *defaultScheme, int defaultPort);
void VELK_HttpSession_free(VELK_HTTPSESSION *s);

void VELK_HttpSession_AddFlags(VELK_HTTPSESSION *s, uint32_t flags);
void VELK_HttpSession_SetHttpUserAgent(VELK_HTTPSESSION *s, const char *agent);
void VELK_HttpSession_SetHttpVMajor(VELK_HTTPSESSION *s, int major);
void VELK_HttpSession_SetHttpVMinor(VELK_HTTPSESSION *s, int minor);
// Largest answer body accepted (0, the default: no limit). A longer answer ends the
// receiving with VELK_ERROR_BAD_DATA.
void VELK_HttpSession_SetMaxBodySize(VELK_HTTPSESSION *s, uint64_t maxBytes);

// Every exchange (connecting, sending and receiving together) ends after a total deadline,
// however the server trickles its answer; this sets it in milliseconds (0: back to the
// default). An exchange past its deadline ends with VELK_ERROR_TIMEOUT.
#define VELK_HTTPSESSION_DEFAULT_DEADLINE_MS 300000u
void VELK_HttpSession_SetDeadline(VELK_HTTPSESSION *s, uint32_t milliseconds);

// Called during an exchange at least once a second, also while nothing arrives, with the
// answer's bytes received so far and its announced size (0 while unknown). Returning
// non-zero aborts the exchange, which ends with VELK_ERROR_USER_ABORTED. NULL: none.
typedef int (*VELK_HTTPSESSION_PROGRESS_FN)(void *userData, uint64_t received, uint64_t total);
void VELK_HttpSession_SetProgressFn(VELK_HTTPSESSION *s, VELK_HTTPSESSION_PROGRESS_FN fn, void *userData);

// Trusts the certificates of the PEM file at path (a private CA, or a server's own
// self-signed certificate) instead of the system's store, for this session; NULL or ""
// goes back to the system's store. Certificate and host name checks stay on.
void VELK_HttpSession_SetCaFile(VELK_HTTPSESSION *s, const char *path);

// Prepares the connection → 0, VELK_ERROR_INVALID for a URL that is not http or https.
int VELK_HttpSession_Init(VELK_HTTPSESSION *s);
// Closes the connection → 0 or negative.
int VELK_HttpSession_Fini(VELK_HTTPSESSION *s);

// Sets the request (method and optional body); it is sent by the receiving call.
int VELK_HttpSession_SendPacket(VELK_HTTPSESSION *s, const char *method, const uint8_t *body, uint32_t bodyLen);
// Sends the request and appends the answer's body to buf → the HTTP status, or negative:
// VELK_ERROR_IO when the exchange failed (no connection, certificate refused, broken answer),
// VELK_ERROR_BAD_DATA when the body is longer than allowed, VELK_ERROR_TIMEOUT past the
// deadline, VELK_ERROR_USER_ABORTED when the progress function aborted it.
int VELK_HttpSession_RecvPacket(VELK_HTTPSESSION *s, VELK_BUFFER *buf);
// Non-zero when the last exchange failed (VELK_ERROR_IO) because the server's certificate or
// host name did not pass the check, or the CA file could not be read.
int VELK_HttpSession_CertificateRefused(const VELK_HTTPSESSION *s);
// The same with the body written into a new file at path (created exclusively, mode 0600;
// an existing file or link fails with VELK_ERROR_FOUND). The file stays, whatever the status.
int VELK_HttpSession_RecvPacketToFile(VELK_HTTPSESSION *s, const char *path);
// The address a redirection (a 3xx answer of the last exchange) points to, NULL when the
// answer named none. It is not followed.
const char *VELK_HttpSession_GetRedirectUrl(const VELK_HTTPSESSION *s);
// Connects to the server (for https: the handshake, with the certificate and host name
// checked) without sending a request → 0, or negative as VELK_HttpSession_RecvPacket.
int VELK_HttpSession_Connect(VELK_HTTPSESSION *s);
