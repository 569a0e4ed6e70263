#pragma once
// Helpers shared by the XML dump writer and reader; not part of the engine's interface.
#include <memory>
#include <string>

#include <velkano/buffer.h>
#include <velkano/holders.h>

typedef struct BE_BOOK BE_BOOK;

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace be_xml {

inline velk::BufferPtr newBuffer(uint32_t size = 256) {
  return velk::BufferPtr(VELK_Buffer_new(nullptr, size, 0, 1));
}

inline std::string_view bufferView(const VELK_BUFFER *buf) {
  return std::string_view(VELK_Buffer_GetStart(buf), VELK_Buffer_GetUsedBytes(buf));
}

// Appends text XML-escaped for element content or attribute values. A carriage return is
// written as a character reference (a parser would read it back as a line feed). Texts
// that XML cannot carry (invalid UTF-8, control characters other than TAB, LF and CR)
// give VELK_ERROR_BAD_DATA and append nothing.
int appendXmlText(std::string &out, const char *text, VELK_BUFFER *scratch);
// True when XML can carry text as it is.
bool isXmlText(std::string_view text);

// True for "YYYYMMDD" of a day that exists in the years books hold (1900 to 2199): such a
// text is the stored form of that date, read and written as it stands.
bool isPlainDate(std::string_view text);

// Strict readers of the value texts: the whole text must be the number.
bool parseInt64(const char *text, int64_t *value);
bool parseUInt32(const char *text, uint32_t *value);

// Reads the dump at path (or size bytes in memory) into the tables of the book, which the
// caller holds in an edit: → 0 when the whole dump was read, otherwise negative
// (VELK_ERROR_BAD_DATA for a dump that does not read), logged with the line where reading
// stopped. The book is reached only for its tables (be_dbgroup_table.cpp).
int readDumpFile(BE_BOOK *book, const char *path, int doOpenAndCloseTables);
int readDumpText(BE_BOOK *book, const char *bytes, uint32_t size, int doOpenAndCloseTables);

// Ends a restore into the book (inside the caller's edit): raises every id counter to the
// highest id of its table and computes the account balances when the dump held none.
int finishRestore(BE_BOOK *book);

}  // namespace be_xml
