/*
 * Converts between a back end index with a path and a database URL, in both directions. Each
 * function writes its output only once the input is accepted, or once the defaults are chosen, so
 * an error leaves the caller's variables unchanged.
 */
#include "dialogs/ff_dburl.h"

#include <strings.h>

#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/url.h>

int ffDbUrlFromInput(int index, const FXString &pathText, bool quiet, FXString &url) {
  // Only the ends are trimmed: blanks inside a path are part of the folder's name.
  FXString path = pathText;
  path.trim();
  if (path.empty()) {
    if (!quiet) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Empty path");
    return VELK_ERROR_INVALID;
  }
  if (index < 0 || index >= kFF_DbModuleCount) {
    if (!quiet) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unknown module selected");
    return VELK_ERROR_INVALID;
  }
  const FXString candidate = FXString(kFF_DbModules[index].prefix) + path;
  velk::UrlPtr parsed(VELK_Url_fromString(candidate.text()));
  if (!parsed) {
    if (!quiet) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad URL");
    return VELK_ERROR_INVALID;
  }
  url = candidate;
  return 0;
}

int ffDbUrlToInput(const FXString &url, int &index, FXString &pathText) {
  velk::UrlPtr parsed(VELK_Url_fromString(url.text()));
  if (!parsed) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Bad URL, assuming default");
    index = 0;
    pathText = FXString();
    return 1;
  }
  const char *protocol = VELK_Url_GetProtocol(parsed.get());
  // The protocol is compared without regard to case, and a URL without one counts as a file.
  if (!protocol || strcasecmp(protocol, "file") == 0) {
    index = 0;
  } else if (strcasecmp(protocol, "dir") == 0) {
    index = 1;
  } else {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad protocol [%s]", protocol);
    return VELK_ERROR_INVALID;
  }
  FXString text = VELK_Url_GetServer(parsed.get());
  if (const char *path = VELK_Url_GetPath(parsed.get())) {
    // The parser may split the path into server and path. Server "data" and path "book.db" rejoin
    // as "data/book.db"; a path that starts with a slash gets no second one.
    if (!text.empty() && path[0] != '/') text += "/";
    text += path;
  }
  pathText = text;
  return 0;
}
