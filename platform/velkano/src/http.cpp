// HTTP sessions on libcurl, which is loaded with its own dozens of libraries at the first
// session, not at the start of every program that links this library: most runs of the
// programs never speak HTTP.
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/http.h>
#include <velkano/logger.h>

#include <velkano/holders.h>
#include <velkano/syncio.h>

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

// The functions of libcurl the sessions use.
struct CurlLibrary {
  // decltype takes each pointer's type from curl's header, so the types follow the header's
  // declarations although the program does not link the library.
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) init = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
};

template <typename Fn>
bool resolve(void *library, const char *name, Fn &fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

// libcurl, loaded and started once → NULL when the system has none (logged).
const CurlLibrary *curlLibrary() {
  // A function-local static is initialised once even when several threads arrive together. A
  // failure is remembered too: later calls return null without another attempt.
  static const CurlLibrary *loaded = []() -> const CurlLibrary * {
    // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a transfer, and
    // RTLD_LOCAL keeps curl's symbols out of the program's global lookup.
    void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    static CurlLibrary curl;
    if (library == nullptr || !resolve(library, "curl_global_init", curl.globalInit) ||
        !resolve(library, "curl_easy_init", curl.init) || !resolve(library, "curl_easy_setopt", curl.setopt) ||
        !resolve(library, "curl_easy_perform", curl.perform) || !resolve(library, "curl_easy_getinfo", curl.getinfo) ||
        !resolve(library, "curl_easy_strerror", curl.strerror) || !resolve(library, "curl_easy_cleanup", curl.cleanup)) {
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "HTTP is not available: %s", library ? "libcurl lacks a function" : dlerror());
      return nullptr;
    }
    // Global setup must precede the first easy handle. Inside this initialiser it runs once,
    // before any caller can see the table.
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    return &curl;
  }();
  return loaded;
}

// Only sessions that loaded libcurl hold a handle.
void cleanupCurl(CURL *c) { curlLibrary()->cleanup(c); }

template <typename Value>
void setopt(CURL *c, CURLoption option, Value value) {
  curlLibrary()->setopt(c, option, value);
}

}  // namespace

// Holds the settings until they are needed. URL, user agent, version, CA file and flags are read
// by VELK_HttpSession_Init, so change them before it. Deadline, progress function, size limit,
// method and body are read again for each transfer.
struct VELK_HTTPSESSION {
  std::string url;
  uint32_t flags = 0;
  std::string userAgent;
  int vMajor = 1;
  int vMinor = 1;
  uint64_t maxBody = 0;
  std::string caFile;
  uint32_t deadlineMs = VELK_HTTPSESSION_DEFAULT_DEADLINE_MS;
  VELK_HTTPSESSION_PROGRESS_FN progressFn = nullptr;
  void *progressData = nullptr;
  std::string method = "GET";
  std::string body;
  // Rewritten by each run, so it describes the latest connection or transfer only.
  bool certificateRefused = false;
  std::string redirectUrl;
  // Empty until VELK_HttpSession_Init succeeds. The other calls take an empty handle to mean that
  // the session is not open.
  velk::Owned<CURL, cleanupCurl> curl;
};

namespace {

// Where the answer's body goes, with the running count against the limit.
struct Sink {
  // One of buf and file is set by the receiving function, and buf is tried first. A non-zero error
  // records why writeBody stopped the transfer.
  VELK_BUFFER *buf = nullptr;
  VELK_SYNCIO *file = nullptr;
  uint64_t received = 0;
  uint64_t maxBody = 0;
  int error = 0;
};

// Called by curl for each piece of the body. Returning anything but the full length makes curl
// give up, so each failure stores its own code in the sink first.
size_t writeBody(char *data, size_t size, size_t count, void *userdata) {
  auto *sink = static_cast<Sink *>(userdata);
  size_t len = size * count;
  sink->received += len;
  // Counted before storing, so the target never holds more than the limit. With a limit of 1000
  // and 900 bytes stored, a piece of 200 gives 1100 and is refused whole. A limit of 0 switches
  // the check off.
  if (sink->maxBody && sink->received > sink->maxBody) {
    sink->error = VELK_ERROR_BAD_DATA;
    return 0;  // makes curl stop with a write error
  }
  if (sink->buf) {
    if (VELK_Buffer_AppendBytes(sink->buf, data, static_cast<uint32_t>(len)) < 0) {
      sink->error = VELK_ERROR_GENERIC;
      return 0;
    }
    return len;
  }
  if (VELK_SyncIo_WriteForced(sink->file, reinterpret_cast<const uint8_t *>(data), static_cast<uint32_t>(len)) < 0) {
    sink->error = VELK_ERROR_IO;
    return 0;
  }
  return len;
}

struct Progress {
  VELK_HTTPSESSION_PROGRESS_FN fn;
  void *data;
};

// A non-zero return makes curl abort, which failureOf turns into VELK_ERROR_USER_ABORTED. The
// total is 0 while curl does not know the size.
int reportProgress(void *userdata, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto *p = static_cast<Progress *>(userdata);
  return p->fn(p->data, static_cast<uint64_t>(dlNow), static_cast<uint64_t>(dlTotal)) ? 1 : 0;
}

bool hasScheme(const std::string &url) { return url.find("://") != std::string::npos; }

// Inserts ":port" after the host when the URL names none.
std::string withPort(const std::string &url, int port) {
  // Needs a URL with a scheme; VELK_HttpSession_new adds one before calling.
  size_t hostStart = url.find("://") + 3;
  size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  size_t closing = host.rfind(']');  // an IPv6 address holds colons of its own
  size_t colon = host.rfind(':');
  // Only a colon behind the closing bracket starts a port. In "[::1]" the last colon is at 2 and
  // the bracket at 4, so a port is added; in "[::1]:8080" the colon is at 5 and the URL stays as
  // it is.
  if (colon != std::string::npos && (closing == std::string::npos || colon > closing)) return url;
  std::string result = url;
  result.insert(hostEnd == std::string::npos ? result.size() : hostEnd, ":" + std::to_string(port));
  return result;
}

// Runs what is set up on the handle within the session's deadline and progress function →
// curl's result, with the session's certificate flag and curl's error text.
CURLcode run(VELK_HTTPSESSION *s, char (&errorText)[CURL_ERROR_SIZE]) {
  CURL *c = s->curl.get();
  setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(s->deadlineMs));
  // Lives on this stack frame. The handle keeps the pointer after return, but each run sets a
  // fresh one before performing.
  Progress progress{s->progressFn, s->progressData};
  setopt(c, CURLOPT_NOPROGRESS, s->progressFn ? 0L : 1L);
  setopt(c, CURLOPT_XFERINFOFUNCTION, s->progressFn ? reportProgress : nullptr);
  setopt(c, CURLOPT_XFERINFODATA, &progress);
  errorText[0] = '\0';
  setopt(c, CURLOPT_ERRORBUFFER, errorText);
  CURLcode rc = curlLibrary()->perform(c);
  // The buffer belongs to the caller's frame and the handle outlives it, so curl must let go of it
  // here.
  setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  s->certificateRefused = rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_CACERT_BADFILE;
  return rc;
}

// The session's code for a failed transfer: aborted, past the deadline, or any other fault.
int failureOf(const VELK_HTTPSESSION *s, CURLcode rc, const char *errorText) {
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    VELK_LOG_INFO(VELK_LOGDOMAIN, "HTTP request to %s aborted", s->url.c_str());
    return VELK_ERROR_USER_ABORTED;
  }
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "HTTP request to %s timed out", s->url.c_str());
    return VELK_ERROR_TIMEOUT;
  }
  // curl's own text is the more specific one; the general text for the code is used when the
  // buffer stayed empty.
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "HTTP request to %s failed: %s", s->url.c_str(),
                 errorText[0] ? errorText : curlLibrary()->strerror(rc));
  return VELK_ERROR_IO;
}

// Carries out the stored request and sends the body to the sink. Returns the HTTP status, so a 404
// comes back as 404, or an error code when the exchange itself failed.
int perform(VELK_HTTPSESSION *s, Sink &sink) {
  if (!s || !s->curl) return VELK_ERROR_NOT_OPEN;
  CURL *c = s->curl.get();
  // Cleared first, so a failed transfer does not leave the previous answer's redirect behind.
  s->redirectUrl.clear();
  sink.maxBody = s->maxBody;
  setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
  setopt(c, CURLOPT_WRITEDATA, &sink);
  // Lets curl refuse an answer whose announced size is too large before reading it. The count in
  // writeBody covers answers that announce no size.
  if (s->maxBody) setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s->maxBody));
  if (s->method == "GET") {
    setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    setopt(c, CURLOPT_CUSTOMREQUEST, s->method.c_str());
    if (!s->body.empty()) {
      setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->body.size()));
      // curl keeps only the pointer, so the body must not change until the transfer ends. The
      // explicit size lets it contain zero bytes.
      setopt(c, CURLOPT_POSTFIELDS, s->body.data());
    }
  }
  char errorText[CURL_ERROR_SIZE];
  CURLcode rc = run(s, errorText);
  // Looked at before curl's result, which would only report a general write error for a stop
  // caused by writeBody.
  if (sink.error) {
    if (sink.error == VELK_ERROR_BAD_DATA)
      VELK_LOG_ERROR(VELK_LOGDOMAIN, "Answer of %s larger than %llu bytes", s->url.c_str(),
                     static_cast<unsigned long long>(s->maxBody));
    return sink.error;
  }
  if (rc == CURLE_FILESIZE_EXCEEDED) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Answer of %s larger than %llu bytes", s->url.c_str(),
                   static_cast<unsigned long long>(s->maxBody));
    return VELK_ERROR_BAD_DATA;
  }
  if (rc != CURLE_OK)
    return failureOf(s, rc, errorText);
  long status = 0;
  curlLibrary()->getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // The text belongs to the handle, hence the copy into the session.
  char *location = nullptr;
  if (status >= 300 && status < 400 && curlLibrary()->getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
      location)
    s->redirectUrl = location;
  return static_cast<int>(status);
}

}  // namespace

VELK_HTTPSESSION *VELK_HttpSession_new(const char *url, const char *defaultScheme, int defaultPort) {
  if (!url || !*url) return nullptr;
  auto *s = new VELK_HTTPSESSION;
  s->url = hasScheme(url) ? url : std::string(defaultScheme ? defaultScheme : "https") + "://" + url;
  if (defaultPort > 0) s->url = withPort(s->url, defaultPort);
  return s;
}

void VELK_HttpSession_free(VELK_HTTPSESSION *s) { delete s; }

void VELK_HttpSession_AddFlags(VELK_HTTPSESSION *s, uint32_t flags) {
  if (s) s->flags |= flags;
}

void VELK_HttpSession_SetHttpUserAgent(VELK_HTTPSESSION *s, const char *agent) {
  if (s) s->userAgent = agent ? agent : "";
}

void VELK_HttpSession_SetHttpVMajor(VELK_HTTPSESSION *s, int major) {
  if (s) s->vMajor = major;
}

void VELK_HttpSession_SetHttpVMinor(VELK_HTTPSESSION *s, int minor) {
  if (s) s->vMinor = minor;
}

void VELK_HttpSession_SetMaxBodySize(VELK_HTTPSESSION *s, uint64_t maxBytes) {
  if (s) s->maxBody = maxBytes;
}

// Zero restores the default; passed on to curl it would mean no time limit at all.
void VELK_HttpSession_SetDeadline(VELK_HTTPSESSION *s, uint32_t milliseconds) {
  if (s) s->deadlineMs = milliseconds ? milliseconds : VELK_HTTPSESSION_DEFAULT_DEADLINE_MS;
}

void VELK_HttpSession_SetProgressFn(VELK_HTTPSESSION *s, VELK_HTTPSESSION_PROGRESS_FN fn, void *userData) {
  if (!s) return;
  s->progressFn = fn;
  s->progressData = userData;
}

int VELK_HttpSession_CertificateRefused(const VELK_HTTPSESSION *s) { return s && s->certificateRefused ? 1 : 0; }

// Points into the session and lasts only until the next transfer or the session's end. Null when
// the last answer was not a redirect.
const char *VELK_HttpSession_GetRedirectUrl(const VELK_HTTPSESSION *s) {
  return s && !s->redirectUrl.empty() ? s->redirectUrl.c_str() : nullptr;
}

// Sets up the connection without sending a request, so a refused certificate shows before any data
// goes out. The option is switched off again so that the next transfer is a complete one.
int VELK_HttpSession_Connect(VELK_HTTPSESSION *s) {
  if (!s || !s->curl) return VELK_ERROR_NOT_OPEN;
  CURL *c = s->curl.get();
  setopt(c, CURLOPT_CONNECT_ONLY, 1L);
  char errorText[CURL_ERROR_SIZE];
  CURLcode rc = run(s, errorText);
  setopt(c, CURLOPT_CONNECT_ONLY, 0L);
  return rc == CURLE_OK ? 0 : failureOf(s, rc, errorText);
}

void VELK_HttpSession_SetCaFile(VELK_HTTPSESSION *s, const char *path) {
  if (s) s->caFile = path ? path : "";
}

// Creates the handle and copies the settings into it. Calling it again replaces the earlier
// handle.
int VELK_HttpSession_Init(VELK_HTTPSESSION *s) {
  if (!s) return VELK_ERROR_INVALID;
  if (s->url.rfind("http://", 0) != 0 && s->url.rfind("https://", 0) != 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Not an HTTP URL: %s", s->url.c_str());
    return VELK_ERROR_INVALID;
  }
  const CurlLibrary *curl = curlLibrary();
  if (!curl) return VELK_ERROR_NOT_SUPPORTED;
  s->curl.reset(curl->init());
  CURL *c = s->curl.get();
  if (!c) return VELK_ERROR_GENERIC;
  setopt(c, CURLOPT_URL, s->url.c_str());
  setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed; perform stores the target for the caller to decide on.
  setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // The first option checks the certificate chain, the second that the certificate matches the
  // host name.
  setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!s->caFile.empty()) {
    setopt(c, CURLOPT_CAINFO, s->caFile.c_str());
    // Without this, curl's default certificate folder could still be consulted beside the chosen
    // file.
    setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // Keeps curl from using signals for timeouts, which would disturb programs with several threads.
  setopt(c, CURLOPT_NOSIGNAL, 1L);
  setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled server ends the exchange instead of blocking forever.
  setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Together with the limit above: less than 1 byte per second for 60 seconds ends the transfer.
  setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  if (!s->userAgent.empty()) setopt(c, CURLOPT_USERAGENT, s->userAgent.c_str());
  // Only exactly 1.0 selects HTTP/1.0; any other pair, even 2.0, gives 1.1.
  setopt(c, CURLOPT_HTTP_VERSION,
                   s->vMajor == 1 && s->vMinor == 0 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  if (s->flags & VELK_HTTPSESSION_FLAGS_NO_REUSE) setopt(c, CURLOPT_FORBID_REUSE, 1L);
  return 0;
}

// Closes the handle but keeps the settings, so the session can be initialised again.
int VELK_HttpSession_Fini(VELK_HTTPSESSION *s) {
  if (!s) return VELK_ERROR_INVALID;
  s->curl.reset();
  return 0;
}

// Only stores the method and a copy of the body. The request goes out when one of the receive
// functions runs.
int VELK_HttpSession_SendPacket(VELK_HTTPSESSION *s, const char *method, const uint8_t *body, uint32_t bodyLen) {
  if (!s || !method || !*method || (!body && bodyLen)) return VELK_ERROR_INVALID;
  if (!s->curl) return VELK_ERROR_NOT_OPEN;
  s->method = method;
  if (body)
    s->body.assign(reinterpret_cast<const char *>(body), bodyLen);
  else
    s->body.clear();
  return 0;
}

// The body is appended to the buffer piece by piece, so after a failure the pieces received before
// it are still there.
int VELK_HttpSession_RecvPacket(VELK_HTTPSESSION *s, VELK_BUFFER *buf) {
  if (!buf) return VELK_ERROR_INVALID;
  Sink sink;
  sink.buf = buf;
  return perform(s, sink);
}

int VELK_HttpSession_RecvPacketToFile(VELK_HTTPSESSION *s, const char *path) {
  if (!s || !path) return VELK_ERROR_INVALID;
  // Created new and owner-only: an existing file or link is never opened or followed.
  velk::SyncIoPtr file(VELK_SyncIo_File_new(path, VELK_SYNCIO_FILE_CREATIONMODE_CREATENEW));
  if (!file) return VELK_ERROR_INVALID;
  VELK_SyncIo_AddFlags(file.get(), VELK_SYNCIO_FILE_FLAGS_WRITE);
  if (int rv = VELK_SyncIo_Connect(file.get()); rv < 0) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Cannot create %s (%d)", path, rv);
    return rv;
  }
  Sink sink;
  sink.file = file.get();
  int rv = perform(s, sink);
  // A failed close turns a success into an I/O error, since data may not have reached the file,
  // but does not hide an earlier error.
  if (VELK_SyncIo_Disconnect(file.get()) != 0 && rv >= 0) rv = VELK_ERROR_IO;
  return rv;
}
