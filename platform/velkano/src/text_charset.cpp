// Character set conversion to and from UTF-8 with iconv.
#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/text.h>

namespace {

// An iconv descriptor closed on every path.
class Converter {
public:
  // iconv_open reports failure through the value (iconv_t)-1, so check ok() before converting.
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok())
      iconv_close(cd_);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in; with skipInvalid a byte that does not convert becomes a blank.
  // → false at the first invalid or incomplete sequence otherwise.
  bool convert(std::string_view in, bool skipInvalid, std::string *out) {
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    char chunk[4096];
    while (left > 0) {
      char *dst = chunk;
      size_t room = sizeof(chunk);
      size_t rc = iconv(cd_, &src, &left, &dst, &room);
      out->append(chunk, size_t(dst - chunk));
      // iconv returns normally only after taking all the input, so left is 0 and the loop ends.
      if (rc != static_cast<size_t>(-1))
        continue;
      // The chunk is full. src and left already point behind the converted part, so the next round
      // goes on from there with an empty chunk.
      if (errno == E2BIG)
        continue;
      if (!skipInvalid)
        return false;
      // Exactly one byte is given up for each blank, so a bad sequence of several bytes may yield
      // several blanks. Conversion is tried again at the very next byte.
      out->push_back(' ');
      src++;
      left--;
      // Puts the descriptor back into its initial state, so that the skipped byte does not affect
      // what follows.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char *dst = chunk;
    size_t room = sizeof(chunk);
    // Without input, iconv writes the closing shift sequence that stateful character sets need;
    // for others this adds nothing.
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out->append(chunk, size_t(dst - chunk));
    return true;
  }

private:
  iconv_t cd_;
};

// A null or empty name means UTF-8.
bool isUtf8Name(const char *charset) {
  return charset == nullptr || *charset == 0 || strcasecmp(charset, "UTF-8") == 0 ||
         strcasecmp(charset, "UTF8") == 0;
}

// Working on single bytes cannot damage UTF-8, because all bytes of a multi-byte character are
// 0x80 or higher. Tab, line feed and carriage return are kept.
void blankControls(std::string *text) {
  for (char &c : *text) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F)
      c = ' ';
  }
}

int append(VELK_BUFFER *buf, const std::string &text) {
  if (text.size() > UINT32_MAX)
    return VELK_ERROR_BAD_DATA;
  return VELK_Buffer_AppendBytes(buf, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

int VELK_Text_IsKnownCharset(const char *charset) {
  if (isUtf8Name(charset))
    return 1;
  Converter probe("UTF-8", charset);
  return probe.ok() ? 1 : 0;
}

// Returns 0 after a normal conversion, 1 when the Windows-1252 fallback was used, and a negative
// code on failure. Input declared as UTF-8 is converted as well, which is how invalid sequences
// are found. buf is touched only once the conversion has succeeded.
int VELK_Text_ToUtf8(const char *charset, const char *text, uint32_t len, uint32_t flags,
                     VELK_BUFFER *buf) {
  if (!buf || (!text && len))
    return VELK_ERROR_INVALID;
  std::string_view in(text ? text : "", len);
  std::string out;
  int result = 0;
  const char *from = isUtf8Name(charset) ? "UTF-8" : charset;
  {
    Converter converter("UTF-8", from);
    if (!converter.ok())
      return VELK_ERROR_INVALID;
    if (!converter.convert(in, false, &out)) {
      // The fallback applies only to text declared as UTF-8; a failure in another character set is
      // an error whatever the flags say.
      if (!isUtf8Name(charset) || !(flags & VELK_TEXT_UTF8_FALLBACK_CP1252))
        return VELK_ERROR_BAD_DATA;
      // Windows-1252 leaves five byte values undefined: they become blanks.
      Converter fallback("UTF-8", "WINDOWS-1252");
      // The failed attempt left its valid beginning in out, which would otherwise appear twice.
      out.clear();
      if (!fallback.ok() || !fallback.convert(in, true, &out))
        return VELK_ERROR_BAD_DATA;
      result = 1;
    }
  }
  if (flags & VELK_TEXT_UTF8_BLANK_CONTROLS)
    blankControls(&out);
  int rv = append(buf, out);
  return rv < 0 ? rv : result;
}

int VELK_Text_FromUtf8(const char *charset, const char *text, uint32_t len, VELK_BUFFER *buf) {
  if (!buf || (!text && len))
    return VELK_ERROR_INVALID;
  std::string_view in(text ? text : "", len);
  std::string out;
  if (isUtf8Name(charset)) {
    // Converting UTF-8 to itself serves as a validity check.
    Converter check("UTF-8", "UTF-8");
    if (!check.convert(in, false, &out))
      return VELK_ERROR_BAD_DATA;
    return append(buf, out);
  }
  // "//TRANSLIT" asks iconv to replace characters that the target set lacks by similar ones. What
  // still cannot be converted makes the call fail.
  Converter converter((std::string(charset) + "//TRANSLIT").c_str(), "UTF-8");
  if (!converter.ok())
    return VELK_ERROR_INVALID;
  if (!converter.convert(in, false, &out))
    return VELK_ERROR_BAD_DATA;
  return append(buf, out);
}
