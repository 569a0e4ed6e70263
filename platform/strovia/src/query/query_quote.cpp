// Quoting outside text as a literal of the query language.
#include <strovia/query.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include <string>

// The text a"b\c is appended as "a\"b\\c", outer quotes included. The literal is built first and
// appended in one call, without a terminating zero.
int STV_Query_QuoteText(const char *text, VELK_BUFFER *buf) {
  if (text == nullptr || buf == nullptr)
    return VELK_ERROR_INVALID;
  std::string quoted = "\"";
  for (const char *p = text; *p != '\0'; p++) {
    if (*p == '"' || *p == '\\')
      quoted.push_back('\\');
    quoted.push_back(*p);
  }
  quoted.push_back('"');
  return VELK_Buffer_AppendBytes(buf, quoted.data(), static_cast<uint32_t>(quoted.size()));
}
