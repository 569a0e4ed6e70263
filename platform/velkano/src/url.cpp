// Parsing "protocol://server/path" texts and plain paths.
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/url.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An absent protocol or path differs from an empty one and is reported as null by the getters,
// while an absent server is an empty string.
struct VELK_URL {
  std::optional<std::string> protocol;
  std::string server;
  std::optional<std::string> path;
};

namespace {

// Length of a scheme ("dir", "svn+ssh") followed by ":" at the start of text, or 0.
size_t schemeLength(std::string_view text) {
  if (text.empty() || !isalpha(static_cast<unsigned char>(text[0]))) return 0;
  size_t i = 1;
  while (i < text.size() && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                             text[i] == '-' || text[i] == '.'))
    ++i;
  // The ":" is required, so "dir/file" has no scheme and is a plain path.
  return i < text.size() && text[i] == ':' ? i : 0;
}

}  // namespace

VELK_URL *VELK_Url_fromString(const char *text) {
  if (!text || !*text) return nullptr;
  const std::string_view whole(text);
  auto url = std::make_unique<VELK_URL>();
  const size_t scheme = schemeLength(whole);
  if (scheme == 0) {
    url->path = std::string(whole);
    return url.release();
  }
  // Text that starts like a scheme must go on with "://". "host:80" is therefore refused, not
  // taken as a path.
  if (whole.substr(scheme, 3) != "://") return nullptr;
  const std::string_view rest = whole.substr(scheme + 3);
  if (rest.empty()) return nullptr;
  url->protocol = std::string(whole.substr(0, scheme));
  const size_t slash = rest.find('/');
  url->server = std::string(rest.substr(0, slash));
  if (slash != std::string_view::npos) url->path = std::string(rest.substr(slash));
  return url.release();
}

// The returned text belongs to the url and is valid until that is freed; the same holds for the
// server and the path.
const char *VELK_Url_GetProtocol(const VELK_URL *url) {
  VELK_ASSERT(url);
  return url->protocol ? url->protocol->c_str() : nullptr;
}

const char *VELK_Url_GetServer(const VELK_URL *url) {
  VELK_ASSERT(url);
  return url->server.c_str();
}

const char *VELK_Url_GetPath(const VELK_URL *url) {
  VELK_ASSERT(url);
  return url->path ? url->path->c_str() : nullptr;
}

int VELK_Url_toUiShortString(const VELK_URL *url, VELK_BUFFER *buf) {
  if (!url || !buf) return VELK_ERROR_INVALID;
  // Credentials never reach a window title.
  const size_t at = url->server.rfind('@');
  // Cuts behind the last "@", so "user:pw@host" is shown as "host".
  std::string shown = at == std::string::npos ? url->server : url->server.substr(at + 1);
  if (url->path) {
    // front() needs a path that is not empty, which VELK_Url_fromString ensures whenever it sets
    // one.
    if (!shown.empty() && url->path->front() != '/') shown += '/';
    shown += *url->path;
  }
  return VELK_Buffer_AppendString(buf, shown.c_str());
}

void VELK_Url_free(VELK_URL *url) { delete url; }
