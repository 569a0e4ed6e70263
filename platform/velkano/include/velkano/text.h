#pragma once
// Text helpers: condensing, similarity, wildcard patterns, escaping, hex and dumps.
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;

// In place: removes white space at both ends, reduces every inner run of blanks, TABs and
// CRs to one blank, keeps line feeds and removes the blanks next to them.
int VELK_Text_CondenseBuffer(VELK_BUFFER *buf);
// Similarity in percent (0-100): 100 × (1 − edit distance / length of the longer text),
// counted in UTF-8 characters. ignoreCase folds ASCII letters. Two empty texts are 100 % alike.
int VELK_Text_CheckSimilarity(const char *a, const char *b, int ignoreCase);
// Whole-text wildcard match: "*" any run, "?" one UTF-8 character. → -1 when text does not match,
// otherwise ≥ 0. Without caseSensitive ASCII letters are folded.
int VELK_Text_ComparePattern(const char *text, const char *pattern, int caseSensitive);

// Appends text with & < > " ' escaped as entities.
int VELK_Text_EscapeXmlToBuffer(const char *text, VELK_BUFFER *buf);
// Appends text with the five entities and numeric references (&#NN; &#xNN;) resolved.
// A malformed or unknown entity → VELK_ERROR_INVALID (nothing is appended).
int VELK_Text_UnescapeXmlToBuffer(const char *text, VELK_BUFFER *buf);
// Appends text made safe as one file-name component: bytes outside A-Z a-z 0-9 _ - . and a
// leading "." become "%XX" (upper-case hex), so "/", ".." and control bytes never appear.
int VELK_Text_EscapeToBuffer(const char *text, VELK_BUFFER *buf);

// Appends two upper-case hex digits per byte. groupSize > 0 with delimiter != 0 puts the
// delimiter after every groupSize digits (not at the end). skipLeadingZeros drops leading
// "0" digits (one "0" stays for an all-zero input).
int VELK_Text_ToHexBuffer(const char *data, uint32_t len, VELK_BUFFER *buf, uint32_t groupSize,
                          char delimiter, int skipLeadingZeros);
// Appends the bytes of a hex text (either case, blanks skipped); an odd number of digits
// or another character → VELK_ERROR_INVALID (nothing is appended).
int VELK_Text_FromHexBuffer(const char *text, VELK_BUFFER *buf);
// 1 when XML can carry the len bytes of text as they are (valid UTF-8 of characters XML
// allows: no control characters other than TAB, LF and CR), else 0.
int VELK_Text_IsXmlText(const char *text, uint32_t len);

// Flags of VELK_Text_ToUtf8.
#define VELK_TEXT_UTF8_FALLBACK_CP1252 0x1u  // UTF-8 input that is no valid UTF-8 is read as Windows-1252
#define VELK_TEXT_UTF8_BLANK_CONTROLS 0x2u   // control characters other than TAB, LF and CR become blanks

// Appends the len bytes of text, written in charset (an iconv name; NULL or "" is UTF-8),
// converted to UTF-8. → 0, 1 when the Windows-1252 fallback was taken, VELK_ERROR_INVALID for an unknown
// charset, VELK_ERROR_BAD_DATA for a text that is not in the charset (nothing appended then).
int VELK_Text_ToUtf8(const char *charset, const char *text, uint32_t len, uint32_t flags,
                     VELK_BUFFER *buf);
// Appends the UTF-8 text converted to charset; characters charset lacks are approximated
// or become "?". → 0, VELK_ERROR_INVALID for an unknown charset, VELK_ERROR_BAD_DATA for invalid UTF-8.
int VELK_Text_FromUtf8(const char *charset, const char *text, uint32_t len, VELK_BUFFER *buf);
// 1 when iconv knows charset, else 0.
int VELK_Text_IsKnownCharset(const char *charset);

// Logs bytes as one message: a dump of 16 bytes a line (offset, hex, printable text).
void VELK_Text_LogString(const char *bytes, uint32_t len, const char *domain, int level);
