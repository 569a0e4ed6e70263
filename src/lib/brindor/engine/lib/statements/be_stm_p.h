#pragma once
// Helpers shared by the statement-processing sources: owning pointers of records and lists,
// an edit that is discarded unless committed, text tests and query texts.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <velkano/holders.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

typedef struct ZV_VALUE ZV_VALUE;
typedef struct ZV_TRANSACTION ZV_TRANSACTION;
typedef struct STV_VALUE STV_VALUE;
typedef struct BE_STATEMENT BE_STATEMENT;

namespace be_stm {

inline velk::BufferPtr newBuffer() { return velk::BufferPtr(VELK_Buffer_new(nullptr, 256, 0, 0)); }

inline bool hasText(const char *s) { return s && *s; }

// The length of text cut to at most maxBytes without splitting a UTF-8 character.
size_t utf8CutLength(const char *text, size_t len, size_t maxBytes);
inline std::string utf8Cut(const std::string &text, size_t maxBytes) {
  return text.substr(0, utf8CutLength(text.c_str(), text.size(), maxBytes));
}

// Equality with ASCII letters folded; a missing text equals only another missing or empty one.
bool equalNoCase(const char *a, const char *b);
// The text after leading characters up to blank (codes <= 32) and then leading '0's.
const char *skipBlanksAndZeros(const char *s);
// The text after leading '0's.
const char *skipZeros(const char *s);

// An exact copy of a banking amount without its currency, or NULL.
STV_VALUE *valueFromBanking(const ZV_VALUE *value);

// A text field that statements and banking transactions both carry, with its accessors on
// either side: the conversions in both directions copy the same fields.
struct SharedTextField {
  const char *(*ofStatement)(const BE_STATEMENT *);
  void (*toStatement)(BE_STATEMENT *, const char *);
  const char *(*ofBanking)(const ZV_TRANSACTION *);
  void (*toBanking)(ZV_TRANSACTION *, const char *);
};
// Every shared text field except the remote name and the purpose, which the import treats
// on their own.
std::span<const SharedTextField> sharedTextFields();

// Bank data of two accounts agree: a field present on one side only does not decide, one
// present on both must be equal (bank codes and IBANs ASCII case ignored, account numbers
// also without leading blanks and zeros), and at least the IBANs, or bank codes together
// with account numbers, must be present on both sides, so that an account without bank
// data never agrees with every other.
bool bankDataAgree(const char *bankCodeA, const char *numberA, const char *ibanA, const char *bankCodeB,
                   const char *numberB, const char *ibanB);

// The translation of a key of the engine's text domain.
const char *tr(const char *key);

// Fills statement from one banking transaction, all but its hash (which depends on nothing
// else: BE_Statement_GenerateHash makes it whenever it is wanted).
void fillStatement(const ZV_TRANSACTION *transaction, BE_STATEMENT *statement);

// The statement status of a banking status (-1 for an unknown one).
int statusFromBanking(int bankingStatus);

// A query text of the form prefix + quoted text + suffix; the text is quoted and escaped so
// that it can only be compared.
std::string queryWithText(const char *prefix, const char *text, const char *suffix);


}  // namespace be_stm
