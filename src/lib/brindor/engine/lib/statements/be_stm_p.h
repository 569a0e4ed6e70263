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

// Bank data of account B (a file's or the bank's) agree with those of own account A when at
// least one identifying pair agrees and no pair present on both sides disagrees. Pairs: the
// IBAN; bank code with account number (leading blanks and zeros skipped), where a German or
// Austrian IBAN counts as its bank code and account number when a side gives none. A B that gives only an
// account number agrees with an A whose account number or IBAN equals it. Letters compare
// without case, blanks inside an IBAN are ignored. Without identifying data nothing agrees.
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
