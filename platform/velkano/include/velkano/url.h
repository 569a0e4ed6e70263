#pragma once
// Parsed URLs: "protocol://server/path", e.g. "dir:///home/u/.brindor/book" or
// "file://books/main.db" (the server part then holds the first folder of a relative path:
// a path is rebuilt as server, "/" when the server is not empty, path). A text without
// "protocol://" is a plain path: no protocol, empty server, the whole text as path.

typedef struct VELK_URL VELK_URL;
typedef struct VELK_BUFFER VELK_BUFFER;

// New URL, NULL for NULL, "", a protocol without "//" ("dir:/x") or nothing after "//".
VELK_URL *VELK_Url_fromString(const char *text);
// Protocol as written ("dir", "file"), or NULL for a plain path.
const char *VELK_Url_GetProtocol(const VELK_URL *url);
// Text between "//" and the next "/"; "" when there is none.
const char *VELK_Url_GetServer(const VELK_URL *url);
// The rest, starting with its "/"; NULL when the URL has no path.
const char *VELK_Url_GetPath(const VELK_URL *url);
// Appends a short display form: the server without any "user:password@" part, followed by
// the path (window titles) → 0 or negative.
int VELK_Url_toUiShortString(const VELK_URL *url, VELK_BUFFER *buf);
// NULL is ignored.
void VELK_Url_free(VELK_URL *url);
