// The UTF-8 XML scanner: a loop over the bytes that recognises one token at a time.
// A token cut by the end of a chunk is scanned again once more bytes came; text is
// handed over as it is read, so only markup is ever held.
#include "xml_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <velkano/error.h>
#include <velkano/logger.h>

#include "xml_chars.h"

namespace velk_xml {

namespace {

// Most bytes an unfinished token may leave held between calls; feedPiece and scanHeld fail beyond
// it. buffer accepts up to four times as much in one piece, which may hold many finished tokens.
constexpr size_t kMaxMarkup = VELK_XML_MAX_TEXT_SIZE;

inline uint8_t classOf(char c) { return kByteClass[static_cast<unsigned char>(c)]; }
inline bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Compares the bytes at p with lit: 1 equal, 0 different, -1 too few bytes to tell.
int match(const char *p, const char *end, std::string_view lit) {
  // Only the bytes present are compared, so nothing past end is read. For the literal ]]> the
  // bytes ]] give -1, ]a gives 0, and no bytes at all give -1.
  size_t n = std::min(static_cast<size_t>(end - p), lit.size());
  if (std::memcmp(p, lit.data(), n) != 0) return 0;
  return n == lit.size() ? 1 : -1;
}

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character of comments and PIs that needs no decoding (CR aside).
bool isPlainAscii(char c) {
  auto b = static_cast<unsigned char>(c);
  return (b >= 0x20 && b < 0x80) || c == '\t' || c == '\n';
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters of declaration values: letters, digits, . - _
bool isDeclarationValueChar(char c) {
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

bool isReservedTarget(std::string_view name) {
  // Setting bit 0x20 folds ASCII capitals to small letters, so XML and Xml match too; scanPI has
  // picked out the exact xml before it asks.
  return name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' &&
         (name[2] | 0x20) == 'l';
}

// Whether the byte c ends a name that came before it: an ASCII byte no name may hold.
inline bool endsName(char c) { return isAscii(c) && !(classOf(c) & kNameChar); }

// Whether the bytes at p are the name known, followed by a byte that ends a name: the name
// is then read without looking at its characters one by one.
inline bool isKnownName(const char *p, const char *end, const Scanner::KnownName &known) {
  const size_t n = known.size;
  // An empty known name never matches. More than n bytes must be left, since p[n] decides whether
  // the name really ends there; with fewer the caller falls back to scanName, which can ask for
  // more.
  if (n == 0 || static_cast<size_t>(end - p) <= n) return false;
#if defined(__SSE2__)
  if (end - p >= 16) {
    // Both loads take sixteen bytes whatever n is, so known.bytes must have at least sixteen
    // readable. The mask drops results beyond the name: for n = 3 wanted is 7, and only the three
    // lowest bits count.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i name = _mm_loadu_si128(reinterpret_cast<const __m128i *>(known.bytes));
    const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, name)));
    const unsigned wanted = (1u << n) - 1;
    return (equal & wanted) == wanted && endsName(p[n]);
  }
#endif
  for (size_t i = 0; i < n; i++)
    if (p[i] != known.bytes[i]) return false;
  return endsName(p[n]);
}

// As above, for a name of any length.
inline bool isKnownName(const char *p, const char *end, std::string_view known) {
  const size_t n = known.size();
  if (n == 0 || static_cast<size_t>(end - p) <= n) return false;
  return std::memcmp(p, known.data(), n) == 0 && endsName(p[n]);
}

// Moves p past the bytes of kText, sixteen at a time while sixteen remain, then one by one.
inline const char *skipText(const char *p, const char *end) {
#if defined(__SSE2__)
  // The vector loop and the table loop must stop at the same bytes, or the result would depend on
  // where the blocks of sixteen fall.
  const __m128i space = _mm_set1_epi8(0x20), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n');
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), bracket = _mm_set1_epi8(']');
  for (; end - p >= 16; p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    // Controls, and bytes from 0x80 (negative as signed), other than TAB and LF.
    __m128i stop = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(w, tab), _mm_cmpeq_epi8(w, lf)),
                                    _mm_cmplt_epi8(w, space));
    stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(w, lt),
                                           _mm_or_si128(_mm_cmpeq_epi8(w, amp), _mm_cmpeq_epi8(w, bracket))));
    // The lowest set bit is the first stopping byte: a mask of 0x48 has bits 3 and 6, so p moves
    // on by 3.
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop)))
      return p + __builtin_ctz(mask);
  }
#endif
  while (p < end && (classOf(*p) & kText)) p++;
  return p;
}

// Moves p past the bytes of kAttrText in the same way.
inline const char *skipAttributeText(const char *p, const char *end) {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20), lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
  const __m128i quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
  for (; end - p >= 16; p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    // Controls (TAB, LF and CR among them), and bytes from 0x80 (negative as signed).
    __m128i stop = _mm_cmplt_epi8(w, space);
    stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(w, lt), _mm_cmpeq_epi8(w, amp)));
    stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, apostrophe)));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop)))
      return p + __builtin_ctz(mask);
  }
#endif
  while (p < end && (classOf(*p) & kAttrText)) p++;
  return p;
}

size_t countChars(const char *p, const char *end) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes C3 A9
  // add one.
  for (; p < end; p++) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Reads the pairs in fixed order: version, then encoding and standalone, each optional. On false,
// out may already hold the values read before the fault.
bool parseDeclaration(std::string_view inside, Declaration &out) {
  size_t i = 0;
  const size_t n = inside.size();
  std::string_view name, value;
  // One name="value" after a blank: 1 read, 0 nothing left but blanks, -1 malformed.
  auto next = [&]() -> int {
    if (i == n) return 0;
    if (!isSpaceByte(inside[i])) return -1;
    while (i < n && isSpaceByte(inside[i])) i++;
    if (i == n) return 0;
    size_t start = i;
    while (i < n && inside[i] != '=' && !isSpaceByte(inside[i])) {
      if (!isAscii(inside[i])) return -1;
      i++;
    }
    name = inside.substr(start, i - start);
    while (i < n && isSpaceByte(inside[i])) i++;
    if (i == n || inside[i] != '=') return -1;
    i++;
    while (i < n && isSpaceByte(inside[i])) i++;
    if (i == n || (inside[i] != '"' && inside[i] != '\'')) return -1;
    char quote = inside[i++];
    start = i;
    while (i < n && inside[i] != quote) {
      if (!isDeclarationValueChar(inside[i])) return -1;
      i++;
    }
    if (i == n) return -1;
    value = inside.substr(start, i - start);
    i++;
    return 1;
  };
  if (next() != 1 || name != "version") return false;
  out.version = value;
  int rv = next();
  if (rv <= 0) return rv == 0;
  if (name == "encoding") {
    if (value.empty() || !isAsciiLetter(value[0])) return false;
    out.encoding = value;
    rv = next();
    if (rv <= 0) return rv == 0;
  }
  if (name != "standalone") return false;
  if (value == "yes")
    out.standalone = 1;
  else if (value == "no")
    out.standalone = 0;
  else
    return false;
  return next() == 0;
}

// Moves the position over the bytes from p to end. afterCR carries over from the previous call, so
// a CR LF pair split between two calls still counts as one line end. Passing ab LF cd adds one
// line and leaves column 2.
void Scanner::Position::advance(const char *p, const char *end) {
  if (p >= end) return;
  if (!std::memchr(p, '\r', static_cast<size_t>(end - p))) {
    // The common case, without CR: count LFs in a loop the compiler can vectorise.
    size_t lines = 0;
    for (const char *q = p; q < end; q++) lines += *q == '\n';
    if (afterCR && *p == '\n') lines--;  // CR LF ends one line
    afterCR = false;
    const void *last = memrchr(p, '\n', static_cast<size_t>(end - p));
    if (last) {
      line += lines;
      column = countChars(static_cast<const char *>(last) + 1, end);
    } else {
      column += countChars(p, end);
    }
    return;
  }
  for (; p < end; p++) {
    char c = *p;
    if (c == '\n') {
      if (!afterCR) line++;
      column = 0;
      afterCR = false;
    } else if (c == '\r') {
      line++;
      column = 0;
      afterCR = true;
    } else {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) column++;
      afterCR = false;
    }
  }
}

Scanner::Scanner(EventSink &sink) : sink_(sink) {}

Scanner::~Scanner() = default;

// position_ stands at base_, the first byte of the current scan, so the place of the fault is
// worked out from a copy, and only when something fails. at must lie in the bytes scanned from
// base_. The Fail returned lets callers pass the result straight on.
Scanner::Step Scanner::fail(const char *at, const char *message) {
  Position pos = position_;
  pos.advance(base_, at);
  VELK_LOG_ERROR(VELK_LOGDOMAIN, "XML error in line %lu, column %lu: %s", pos.line, pos.column,
                 message);
  sink_.failedAtLine(pos.line);
  sink_.fail(VELK_ERROR_BAD_DATA);
  return Step::Fail;
}

int Scanner::feed(const char *bytes, size_t len, bool isFinal) {
  // A large piece is scanned in slices, so that the line ends found per scan stay few.
  constexpr size_t kSlice = size_t{1} << 20;
  // Only the last slice carries isFinal. With 2.5 MiB the slices are 1 MiB, 1 MiB and 0.5 MiB; an
  // empty input still reaches feedPiece once, so the end of the document is noticed.
  for (; len > kSlice; bytes += kSlice, len -= kSlice) {
    const int rv = feedPiece(bytes, kSlice, false);
    if (rv < 0) return rv;
  }
  return feedPiece(bytes, len, isFinal);
}

int Scanner::feedPiece(const char *bytes, size_t len, bool isFinal) {
  if (sink_.failed()) return sink_.result();
  if (heldSize_ > 0) {
    char *room = buffer(len);
    if (!room) return sink_.failed() ? sink_.result() : VELK_ERROR_INTERNAL;
    if (len) std::memcpy(room, bytes, len);
    return feedBuffer(len, isFinal);
  }
  // Nothing held: scan the caller's bytes where they are and keep only the rest.
  const char *end = bytes + len;
  const char *stop = scan(bytes, end, isFinal);
  if (!stop) return sink_.failed() ? sink_.result() : VELK_ERROR_INTERNAL;
  // Must run while base_ and the line ends still describe the caller's bytes, before the rest
  // moves to the held buffer.
  consumed(bytes, stop);
  size_t rest = static_cast<size_t>(end - stop);
  if (rest == 0) return 0;
  char *room = buffer(rest);
  if (!room) return sink_.failed() ? sink_.result() : VELK_ERROR_INTERNAL;
  std::memcpy(room, stop, rest);
  heldSize_ = rest;
  retryAt_ = 2 * rest;
  // From here positions are measured in the copy, since the caller's bytes may be gone by the next
  // call.
  base_ = held_.get();
  if (heldSize_ > kMaxMarkup) fail(base_, "markup longer than allowed");
  return sink_.result();
}

// Gives room for len bytes behind those held; the caller fills it and then calls feedBuffer to add
// them. With room 1000 and 900 held, 200 more need 1100 and get 1500. Growing moves the buffer, so
// earlier pointers into it end, and bytes written but not yet added are not copied.
char *Scanner::buffer(size_t len) {
  if (sink_.failed() || len > kMaxMarkup * 4) return nullptr;
  size_t need = heldSize_ + len;
  if (need > heldRoom_) {
    size_t room = std::max(need, heldRoom_ + heldRoom_ / 2);
    std::unique_ptr<char[]> bigger(new char[room]);
    if (heldSize_) std::memcpy(bigger.get(), held_.get(), heldSize_);
    held_ = std::move(bigger);
    heldRoom_ = room;
  }
  return held_.get() + heldSize_;
}

int Scanner::feedBuffer(size_t len, bool isFinal) {
  if (sink_.failed()) return sink_.result();
  if (len > heldRoom_ - heldSize_) return VELK_ERROR_INVALID;
  heldSize_ += len;
  return scanHeld(isFinal);
}

int Scanner::scanHeld(bool isFinal) {
  char *begin = held_.get();
  base_ = begin;
  // A long unfinished token is read again only once the bytes held have doubled, so that
  // reading it costs time in proportion to its length.
  if (!isFinal && heldSize_ < retryAt_) {
    if (heldSize_ > kMaxMarkup) fail(begin, "markup longer than allowed");
    return sink_.result();
  }
  const char *end = begin + heldSize_;
  const char *stop = scan(begin, end, isFinal);
  if (!stop) return sink_.failed() ? sink_.result() : VELK_ERROR_INTERNAL;
  // Comes before the memmove, because consumed reads the scanned bytes in place.
  consumed(begin, stop);
  size_t rest = static_cast<size_t>(end - stop);
  if (rest) std::memmove(begin, stop, rest);
  heldSize_ = rest;
  // 3 bytes left wait until 6 are held; with 0 left the next bytes are scanned at once.
  retryAt_ = 2 * rest;
  base_ = begin;
  if (heldSize_ > kMaxMarkup) fail(begin, "markup longer than allowed");
  return sink_.result();
}

// Stores the offsets of the line ends in this scan for lineAt, a CR LF pair by its CR alone: a CR
// LF b LF gives 1 and 4. The state starts from position_.afterCR, so an LF that follows a CR
// consumed earlier is left out. Offsets are 32 bits wide, which bounds the length of one scan.
void Scanner::findLineEnds(const char *begin, const char *end) {
  lineEnds_.clear();
  lineEndsBefore_ = 0;
  bool afterCR = position_.afterCR;
  auto take = [&](const char *q) {
    if (*q == '\r' || !afterCR) lineEnds_.push_back(static_cast<uint32_t>(q - begin));
    afterCR = *q == '\r';
  };
  const char *p = begin;
#if defined(__SSE2__)
  // Sixteen bytes at a time: most blocks hold no line end, or one.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  for (; end - p >= 16; p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, lf), _mm_cmpeq_epi8(w, cr))));
    if (mask == 0) {
      afterCR = false;
      continue;
    }
    // last is the offset just behind the line end taken before. With CR at 3 and LF at 4, last is
    // 4 when the LF comes up, so afterCR survives and the LF is not stored; with the LF at 5 it is
    // cleared first and the LF counts.
    int last = 0;
    for (; mask; mask &= mask - 1) {
      const int at = __builtin_ctz(mask);
      if (at > last) afterCR = false;  // other bytes came between
      take(p + at);
      last = at + 1;
    }
    if (last < 16) afterCR = false;
  }
#endif
  for (; p < end; p++) {
    if (*p == '\n' || *p == '\r')
      take(p);
    else
      afterCR = false;
  }
}

// The line of p is the starting line plus the stored line ends strictly before it, so an LF
// belongs to the line it ends. The count is kept from call to call: places asked for in rising
// order cost one walk over the list, and a step back is found by binary search. base_ must be the
// start of the latest findLineEnds.
unsigned long Scanner::lineAt(const char *p) {
  const auto offset = static_cast<uint32_t>(p - base_);
  size_t &n = lineEndsBefore_;
  if (n > 0 && lineEnds_[n - 1] >= offset)
    n = static_cast<size_t>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), offset) - lineEnds_.begin());
  while (n < lineEnds_.size() && lineEnds_[n] < offset) n++;
  return position_.line + n;
}

void Scanner::consumed(const char *begin, const char *stop) {
  if (stop == begin) return;
  const unsigned long line = lineAt(stop);
  // The column counts the characters after the last line end (LF or CR).
  const char *lineStart = stop;
  while (lineStart > begin && lineStart[-1] != '\n' && lineStart[-1] != '\r') lineStart--;
  position_.column = lineStart > begin ? countChars(lineStart, stop) : position_.column + countChars(begin, stop);
  position_.line = line;
  position_.afterCR = stop[-1] == '\r';
}

// Runs one token function after another, chosen by where_, and returns the first byte not used up,
// or null after a failure. Each function moves p only past what it has finished, so after More the
// bytes from p on can be kept and scanned again without repeating an event.
const char *Scanner::scan(const char *begin, const char *end, bool isFinal) {
  base_ = begin;
  findLineEnds(begin, end);
  const char *p = begin;
  while (p < end) {
    Step step;
    switch (where_) {
      case Where::Start:
        step = scanStart(p, end, isFinal);
        break;
      case Where::Content:
        step = *p == '<' ? scanMarkup(p, end) : scanText(p, end, isFinal);
        break;
      case Where::Cdata:
        step = scanCdata(p, end, isFinal);
        break;
      default: {
        // Before and after the root element: blanks, comments and PIs only.
        if (isSpaceByte(*p)) {
          while (p < end && isSpaceByte(*p)) p++;
          step = Step::Done;
        } else if (*p == '<') {
          step = scanMarkup(p, end);
        } else {
          step = fail(p, "text outside the root element");
        }
        // A blank, comment or processing instruction uses up the place where a declaration may
        // stand.
        if (step == Step::Done) declAllowed_ = false;
      }
    }
    if (step == Step::Fail || sink_.failed()) return nullptr;
    if (step == Step::More) break;
  }
  if (isFinal) {
    if (p < end) {
      fail(p, "document ends inside markup");
      return nullptr;
    }
    // An empty document ends here too, with where_ still at Start.
    if (where_ != Where::Epilog) {
      fail(end, where_ == Where::Content || where_ == Where::Cdata
                    ? "document ends inside its root element"
                    : "no root element");
      return nullptr;
    }
  }
  return p;
}

// A byte order mark may come first; a declaration may follow it directly.
Scanner::Step Scanner::scanStart(const char *&p, const char *end, bool isFinal) {
  int m = match(p, end, "\xEF\xBB\xBF");
  // A first chunk of only EF BB could still become the mark; on the final chunk those bytes are
  // left for the prolog, which refuses them.
  if (m < 0 && !isFinal) return Step::More;
  if (m > 0) p += 3;
  where_ = Where::Prolog;
  declAllowed_ = true;
  return Step::Done;
}

Scanner::Step Scanner::scanChar(const char *&p, const char *end, bool isFinal, std::string &out) {
  if (*p == '\r') {
    // An LF may begin the next chunk, and the pair must yield a single LF; at the end of the
    // document a lone CR is complete.
    if (p + 1 >= end && !isFinal) return Step::More;
    out += '\n';
    p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
    return Step::Done;
  }
  uint32_t cp;
  int n = decodeChar(p, end, &cp);
  if (n < 0) return Step::More;
  if (n == 0) return fail(p, "character not allowed");
  out.append(p, static_cast<size_t>(n));
  p += n;
  return Step::Done;
}

// p marks what the sink already has, r looks ahead. Returning More with p before the unfinished
// character or reference keeps it for the next scan, while the text before it is already handed
// over.
Scanner::Step Scanner::scanText(const char *&p, const char *end, bool isFinal) {
  const char *r = p;
  // Blanks before a tag that the sink would drop are passed over (not before a CDATA
  // section or a PI, which the text may go on after).
  if (isSpaceByte(*r)) {
    const char *q = r + 1;
    while (q < end && isSpaceByte(*q)) q++;
    // Two bytes behind the blanks are needed to tell an end tag from other markup. When they are
    // missing the blanks go on as ordinary text and flushText judges them later.
    if (end - q >= 2 && *q == '<' && q[1] != '!' && q[1] != '?' && sink_.dropsBlankRun(q[1] == '/')) {
      p = q;
      return Step::Done;
    }
  }
  for (;;) {
    // The longest run of characters that stand for themselves.
    const char *run = r;
    for (;;) {
      r = skipText(r, end);
      if (r == end || isAscii(*r)) break;
      uint32_t cp;
      int n = decodeChar(r, end, &cp);
      if (n <= 0) break;
      r += n;
    }
    // The line is looked up only for the piece that begins a run, as the sink ignores it
    // otherwise.
    if (r > run) sink_.text(run, static_cast<size_t>(r - run), sink_.startsTextRun() ? lineAt(run) : 0);
    if (sink_.failed()) return Step::Fail;
    p = r;
    if (r == end || *r == '<') return Step::Done;
    Step step;
    scratch_.clear();
    if (*r == ']') {
      int m = match(r, end, "]]>");
      if (m > 0) return fail(r, "']]>' in text");
      if (m < 0) return Step::More;
      // One bracket is taken at a time and the next one tested afresh, so that of ]]]> the first
      // is text and the remaining three bytes are refused.
      scratch_ += ']';
      r++;
      step = Step::Done;
    } else if (*r == '&') {
      step = scanReference(r, end, scratch_);
    } else {
      step = scanChar(r, end, isFinal, scratch_);
    }
    if (step != Step::Done) return step;
    // If the sink has no text yet, r had not moved from run before this character, so run is also
    // its place.
    sink_.text(scratch_.data(), scratch_.size(), sink_.startsTextRun() ? lineAt(run) : 0);
    if (sink_.failed()) return Step::Fail;
  }
}

Scanner::Step Scanner::scanCdata(const char *&p, const char *end, bool isFinal) {
  const char *r = p;
  for (;;) {
    // Inside CDATA an opening angle bracket and an ampersand stand for themselves. The pieces join
    // the text run around the section, as its opening and end are not told to the sink.
    const char *run = r;
    while (r < end && ((classOf(*r) & kText) || *r == '<' || *r == '&')) r++;
    if (r > run) sink_.text(run, static_cast<size_t>(r - run), sink_.startsTextRun() ? lineAt(run) : 0);
    if (sink_.failed()) return Step::Fail;
    p = r;
    if (r == end) return Step::Done;
    scratch_.clear();
    if (*r == ']') {
      int m = match(r, end, "]]>");
      if (m < 0) return Step::More;
      if (m > 0) {
        p = r + 3;
        where_ = Where::Content;
        return Step::Done;
      }
      scratch_ += ']';
      r++;
    } else {
      Step step = scanChar(r, end, isFinal, scratch_);
      if (step != Step::Done) return step;
    }
    sink_.text(scratch_.data(), scratch_.size(), sink_.startsTextRun() ? lineAt(run) : 0);
    if (sink_.failed()) return Step::Fail;
  }
}

// "&...;" at p, appended decoded to out.
Scanner::Step Scanner::scanReference(const char *&p, const char *end, std::string &out) {
  // q looks ahead, and p and out change only once the whole reference has been read, so a cut one
  // leaves no trace.
  const char *q = p + 1;
  if (q >= end) return Step::More;
  if (*q == '#') {
    q++;
    if (q >= end) return Step::More;
    bool hex = *q == 'x';
    if (hex) q++;
    const char *digits = q;
    uint32_t value = 0;
    for (;; q++) {
      if (q >= end) return Step::More;
      int d = digitValue(*q, hex);
      if (d < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      // Checked after each digit, so value is at most 0x10FFFF before the next multiplication and
      // cannot overflow 32 bits. Hex digits 4 and 1 give 4, then 65, the letter A.
      if (value > 0x10FFFF) return fail(p, "character reference out of range");
    }
    if (q == digits || *q != ';') return fail(q, "malformed character reference");
    if (!isXmlChar(value)) return fail(p, "reference to a character not allowed");
    char bytes[4];
    out.append(bytes, static_cast<size_t>(encodeChar(value, bytes) - bytes));
    p = q + 1;
    return Step::Done;
  }
  const char *name = q;
  Step step = scanName(q, end);
  // Only the five predefined names are known, none longer than four bytes.
  if (step == Step::More && end - name > 4) return fail(p, "unknown entity");
  if (step != Step::Done) return step;
  if (*q != ';') return fail(q, "';' expected after an entity name");
  std::string_view entity(name, static_cast<size_t>(q - name));
  char c;
  if (entity == "lt")
    c = '<';
  else if (entity == "gt")
    c = '>';
  else if (entity == "amp")
    c = '&';
  else if (entity == "quot")
    c = '"';
  else if (entity == "apos")
    c = '\'';
  else
    return fail(p, "unknown entity");
  out += c;
  p = q + 1;
  return Step::Done;
}

// A name at p: p moves past it.
Scanner::Step Scanner::scanName(const char *&p, const char *end) {
  // Done promises that the byte at p can be read, because a name that reaches end asks for more;
  // callers look at that byte without a test of their own.
  const char *q = p;
  for (;;) {
    // ASCII first, in a tight loop; a character beyond ASCII is looked up in the ranges.
    if (q < end && (classOf(*q) & (q == p ? kNameStart : kNameChar))) {
      q++;
      while (q < end && (classOf(*q) & kNameChar)) q++;
    }
    if (q == end || isAscii(*q)) break;
    uint32_t cp;
    int n = decodeChar(q, end, &cp);
    if (n < 0) return Step::More;
    if (n == 0) return fail(q, "character not allowed");
    if (!(q == p ? isNameStartChar(cp) : isNameChar(cp))) break;
    q += n;
  }
  if (q == end) return Step::More;  // the name may go on
  if (q == p) return fail(q, "name expected");
  p = q;
  return Step::Done;
}

// p at "<": dispatches on what follows.
Scanner::Step Scanner::scanMarkup(const char *&p, const char *end) {
  if (p + 1 >= end) return Step::More;
  switch (p[1]) {
    case '/':
      // In Content at least one element is open, which scanEndTag needs for openStarts_.back().
      if (where_ != Where::Content) return fail(p, "end tag outside the root element");
      return scanEndTag(p, end);
    case '?':
      return scanPI(p, end);
    case '!': {
      if (p + 2 >= end) return Step::More;
      // The third byte picks the one opener worth comparing, and match then tests it in full. A
      // single hyphen at the end of the bytes waits for more; a letter x is compared with the
      // DOCTYPE opener and fails.
      std::string_view opener = p[2] == '-' ? "<!--" : p[2] == '[' ? "<![CDATA[" : "<!DOCTYPE";
      int m = match(p, end, opener);
      if (m < 0) return Step::More;
      if (m > 0 && opener[2] == '-') return scanComment(p, end);
      if (m > 0 && opener[2] == '[' && where_ == Where::Content) {
        p += opener.size();
        where_ = Where::Cdata;
        return Step::Done;
      }
      if (m > 0 && opener[2] == 'D' && where_ == Where::Prolog) {
        sink_.failedAtLine(lineAt(p));
        sink_.doctype();
        return Step::Fail;
      }
      return fail(p, "malformed markup");
    }
    default:
      if (where_ == Where::Epilog) return fail(p, "element after the root element");
      return scanStartTag(p, end);
  }
}

// Reads the whole tag before the sink learns of it. If the tag is cut, the next scan starts again
// at its first byte and nextStart resets the attribute count, so the half-filled room is simply
// written over.
Scanner::Step Scanner::scanStartTag(const char *&p, const char *end) {
  const char *q = p + 1;
  Step step;
  // Mostly an element is named like the one before it.
  if (isKnownName(q, end, lastStart_)) {
    q += lastStart_.size;
  } else {
    step = scanName(q, end);
    if (step != Step::Done) return step;
    lastStart_.set(p + 1, static_cast<size_t>(q - p - 1));
  }
  std::string_view name(p + 1, static_cast<size_t>(q - p - 1));
  StartTag &tag = sink_.nextStart();
  tag.name.assign(name);
  tag.line = lineAt(p);
  bool emptyForm;
  for (;;) {
    const char *blank = q;
    while (q < end && isSpaceByte(*q)) q++;
    if (q >= end) return Step::More;
    if (*q == '>') {
      emptyForm = false;
      q++;
      break;
    }
    if (*q == '/') {
      if (q + 1 >= end) return Step::More;
      if (q[1] != '>') return fail(q, "malformed start tag");
      emptyForm = true;
      q += 2;
      break;
    }
    if (q == blank) return fail(q, "blank expected before an attribute");
    const char *attrName = q;
    if (isKnownName(q, end, lastAttribute_)) {
      q += lastAttribute_.size;
    } else {
      step = scanName(q, end);
      if (step != Step::Done) return step;
      lastAttribute_.set(attrName, static_cast<size_t>(q - attrName));
    }
    // The reference holds until the next addAttribute, which may grow the vector.
    auto &attribute = tag.addAttribute();
    attribute.first.assign(attrName, static_cast<size_t>(q - attrName));
    while (q < end && isSpaceByte(*q)) q++;
    if (q >= end) return Step::More;
    if (*q != '=') return fail(q, "'=' expected after an attribute name");
    q++;
    while (q < end && isSpaceByte(*q)) q++;
    if (q >= end) return Step::More;
    step = scanAttributeValue(q, end, attribute.second);
    if (step != Step::Done) return step;
  }
  if (tag.attributeCount > 1 && checkAttributesUnique(tag, p) != Step::Done) return Step::Fail;
  // From here the tag is complete and state may change. The sink holds it back, so endHeldElement
  // can still report the empty form.
  sink_.startElement();
  // Lets scanEndTag compare with lastStart_. After an empty element it must be false: with b empty
  // inside a, lastStart_ is b while the end tag must name a.
  leafOpen_ = !emptyForm;
  if (emptyForm) {
    sink_.endHeldElement();
    if (where_ == Where::Prolog) where_ = Where::Epilog;
  } else {
    // Open names lie one after another, each ended by a zero byte, with openStarts_ holding their
    // offsets: a and then bc open give offsets 0 and 2 and five bytes in openNames_. The zero lets
    // the end tag's name go to the sink as a C string.
    openStarts_.push_back(openNames_.size());
    openNames_.append(name);
    openNames_ += '\0';
    where_ = Where::Content;
  }
  if (sink_.failed()) return Step::Fail;
  p = q;
  return Step::Done;
}

Scanner::Step Scanner::checkAttributesUnique(const StartTag &tag, const char *at) {
  size_t n = tag.attributeCount;
  bool twice = false;
  // Up to eight names are compared pair by pair, at most 28 comparisons; beyond that, sorting
  // brings equal names side by side and avoids quadratic cost. The views point into tag and are
  // used only within this call.
  if (n <= 8) {
    for (size_t i = 0; i < n && !twice; i++)
      for (size_t j = i + 1; j < n && !twice; j++)
        twice = tag.attributes[i].first == tag.attributes[j].first;
  } else {
    nameViews_.clear();
    for (size_t i = 0; i < n; i++) nameViews_.emplace_back(tag.attributes[i].first);
    std::sort(nameViews_.begin(), nameViews_.end());
    twice = std::adjacent_find(nameViews_.begin(), nameViews_.end()) != nameViews_.end();
  }
  return twice ? fail(at, "attribute given twice") : Step::Done;
}

// p at the opening quote; value gets the decoded, normalised text.
Scanner::Step Scanner::scanAttributeValue(const char *&p, const char *end, std::string &value) {
  char quote = *p;
  if (quote != '"' && quote != '\'') return fail(p, "quoted value expected");
  const char *r = p + 1;
  for (;;) {
    const char *run = r;
    r = skipAttributeText(r, end);
    value.append(run, r);
    // The part read so far is dropped, since the whole tag is scanned again and addAttribute
    // empties the value.
    if (r >= end) return Step::More;
    char c = *r;
    if (c == quote) break;
    switch (c) {
      case '"':
      case '\'':
        value += c;
        r++;
        break;
      // Literal line ends and tabs become spaces; CR LF counts once.
      case '\t':
      case '\n':
        value += ' ';
        r++;
        break;
      case '\r':
        if (r + 1 >= end) return Step::More;
        value += ' ';
        r += r[1] == '\n' ? 2 : 1;
        break;
      case '<':
        return fail(r, "'<' in an attribute value");
      case '&': {
        // A referenced line end or tab is appended as it is; only literal ones become spaces.
        Step step = scanReference(r, end, value);
        if (step != Step::Done) return step;
        break;
      }
      default: {
        uint32_t cp;
        int n = decodeChar(r, end, &cp);
        if (n < 0) return Step::More;
        if (n == 0) return fail(r, "character not allowed");
        value.append(r, static_cast<size_t>(n));
        r += n;
      }
    }
  }
  p = r + 1;
  return Step::Done;
}

Scanner::Step Scanner::scanEndTag(const char *&p, const char *end) {
  const char *q = p + 2;
  // Points into openNames_, so the name may be cut off there only after the sink has had it.
  const char *open = openNames_.c_str() + openStarts_.back();
  std::string_view openName(open, openNames_.size() - openStarts_.back() - 1);
  // Mostly the end tag names the open element, which is the last one begun when it holds
  // no element.
  const bool matches = leafOpen_ ? isKnownName(q, end, lastStart_) : isKnownName(q, end, openName);
  if (matches) {
    q += openName.size();
  } else {
    Step step = scanName(q, end);
    if (step != Step::Done) return step;
  }
  std::string_view name(p + 2, static_cast<size_t>(q - p - 2));
  while (q < end && isSpaceByte(*q)) q++;
  if (q >= end) return Step::More;
  if (*q != '>') return fail(q, "'>' expected");
  if (!matches && name != openName) return fail(p, "end tag does not match its start tag");
  // The parent becomes the innermost element but is not the last one begun, so its end tag is
  // checked against openName.
  leafOpen_ = false;
  sink_.setLine(lineAt(p));
  sink_.endElement(open, false);
  openNames_.resize(openStarts_.back());
  openStarts_.pop_back();
  if (openStarts_.empty()) where_ = Where::Epilog;
  if (sink_.failed()) return Step::Fail;
  p = q + 1;
  return Step::Done;
}

Scanner::Step Scanner::scanComment(const char *&p, const char *end) {
  const char *r = p + 4;
  // A comment cut earlier starts again from its beginning, so the text gathered then is discarded.
  scratch_.clear();
  for (;;) {
    const char *run = r;
    while (r < end && *r != '-' && isPlainAscii(*r)) r++;
    scratch_.append(run, r);
    if (r >= end) return Step::More;
    char c = *r;
    if (c == '-') {
      if (r + 1 >= end) return Step::More;
      if (r[1] == '-') {
        if (r + 2 >= end) return Step::More;
        // Two hyphens may only belong to the end, so a comment closed by three hyphens is refused.
        if (r[2] != '>') return fail(r, "'--' in a comment");
        r += 3;
        break;
      }
      scratch_ += c;
      r++;
    } else {
      // CR, a control or a character beyond ASCII; the comment goes on after it.
      Step step = scanChar(r, end, false, scratch_);
      if (step != Step::Done) return step;
    }
  }
  sink_.setLine(lineAt(p));
  sink_.comment(scratch_.c_str());
  if (sink_.failed()) return Step::Fail;
  p = r;
  return Step::Done;
}

// A processing instruction is checked and skipped; "<?xml ...?>" at the very start is the
// declaration.
Scanner::Step Scanner::scanPI(const char *&p, const char *end) {
  // The instruction is not told to the sink, so text before and after it joins into one run.
  const char *r = p + 2;
  Step step = scanName(r, end);
  if (step != Step::Done) return step;
  std::string_view target(p + 2, static_cast<size_t>(r - p - 2));
  bool isDeclaration = target == "xml";
  if (isDeclaration && !declAllowed_) return fail(p, "XML declaration not at the start");
  if (!isDeclaration && isReservedTarget(target)) return fail(p, "reserved name");
  // Starts with the blank behind the name, which parseDeclaration expects before the first pair.
  const char *inside = r;
  if (*r == '?') {
    if (r + 1 >= end) return Step::More;
    if (r[1] != '>') return fail(r, "malformed processing instruction");
  } else if (!isSpaceByte(*r)) {
    return fail(r, "malformed processing instruction");
  }
  for (;;) {
    if (r >= end) return Step::More;
    char c = *r;
    if (c == '?') {
      if (r + 1 >= end) return Step::More;
      if (r[1] == '>') break;
      r++;
    } else if (isPlainAscii(c) || c == '\r') {
      r++;
    } else {
      uint32_t cp;
      int n = decodeChar(r, end, &cp);
      if (n < 0) return Step::More;
      if (n == 0) return fail(r, "character not allowed");
      r += n;
    }
  }
  if (isDeclaration) {
    Declaration declaration;
    if (!parseDeclaration(std::string_view(inside, static_cast<size_t>(r - inside)), declaration))
      return fail(p, "malformed XML declaration");
    std::string version(declaration.version), encoding(declaration.encoding);
    // Documents declaring another encoding are read by expat; this is a safeguard.
    if (!encoding.empty() && strcasecmp(encoding.c_str(), "UTF-8") != 0)
      return fail(p, "document not in UTF-8");
    sink_.declaration(version.c_str(), encoding.empty() ? nullptr : encoding.c_str(),
                      declaration.standalone);
    if (sink_.failed()) return Step::Fail;
  }
  p = r + 2;
  return Step::Done;
}

}  // namespace velk_xml
