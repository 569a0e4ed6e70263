#pragma once
// Field helpers of the generated records: copies of owned members, the three stored forms
// (configuration tree, XML element, database object), enum converters and lookups.
#include <cstdint>

typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_XMLNODE VELK_XMLNODE;
typedef struct STV_OBJECT STV_OBJECT;
typedef struct STV_VALUE STV_VALUE;

// Logs "Unable to <step> (<code>)" at info level in domain and returns the code when expr is
// negative.
#define RECGEN_CHECK(domain, step, expr)                         \
  do {                                                           \
    int recgen_rv_ = (expr);                                     \
    if (recgen_rv_ < 0) {                                        \
      VELK_LOG_INFO(domain, "Unable to %s (%d)", step, recgen_rv_); \
      return recgen_rv_;                                         \
    }                                                            \
  } while (0)

// Copy of a text (NULL stays NULL), released with RecGen_StrFree only; its text is never
// changed in place.
char *RecGen_StrDup(const char *text);
void RecGen_StrFree(char *text);
// *member becomes a copy of value (NULL for NULL); a member that holds a value takes the
// copy in place, so that setting a figure costs no new value.
void RecGen_ValueSet(STV_VALUE **member, const STV_VALUE *value);
// Copy of len bytes into a new block (NULL when len is 0 or bytes is NULL).
uint8_t *RecGen_BytesDup(const void *bytes, uint32_t len);
void RecGen_BytesFree(uint8_t *bytes);

// Equality of members for the generated lookups: texts ignoring case, where NULL matches
// only NULL; dates by calendar day, where NULL matches only NULL.
bool RecGen_TextEqualNoCase(const char *a, const char *b);
bool RecGen_DateEqual(const VELK_DATE *a, const VELK_DATE *b);

struct RecGenEnumEntry {
  int value;
  const char *text;
};
// The value whose text equals text ignoring case; -1 for NULL, "" and unknown texts.
int RecGen_EnumFromString(const char *text, const RecGenEnumEntry *entries, int count);
// The text of value, "unknown" for a value without text.
const char *RecGen_EnumToString(int value, const RecGenEnumEntry *entries, int count);

// Doubles as text: the shortest decimal text that reads back to the same bits (never longer
// than "%.17g" gives), written and read without regard to the locale. The reader skips
// leading blanks and reads what a "%lf" scan reads (fixed "%f" texts included); NULL, empty,
// unreadable and out-of-range texts give 0.0.
constexpr int RECGEN_DOUBLE_TEXT_SIZE = 32;
void RecGen_DoubleToText(double value, char text[RECGEN_DOUBLE_TEXT_SIZE]);
double RecGen_DoubleFromText(const char *text);

// Configuration-tree form. Writers overwrite the variable; a NULL text, date or value and
// a missing block delete it. → 0 or the library's negative code.
int RecGen_DbWriteInt(VELK_DB_NODE *group, const char *name, int value);
int RecGen_DbWriteText(VELK_DB_NODE *group, const char *name, const char *text);
int RecGen_DbWriteDouble(VELK_DB_NODE *group, const char *name, double value);
int RecGen_DbWriteDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date);
int RecGen_DbWriteValue(VELK_DB_NODE *group, const char *name, const STV_VALUE *value);
int RecGen_DbWriteBinary(VELK_DB_NODE *group, const char *name, const uint8_t *bytes,
                         uint32_t len);
// Readers give a new text, date or value, or NULL when the variable is missing (or, for
// dates, empty or unparsable; for values, unparsable).
int RecGen_DbReadInt(VELK_DB_NODE *group, const char *name, int defaultValue);
const char *RecGen_DbReadRawText(VELK_DB_NODE *group, const char *name);
char *RecGen_DbReadText(VELK_DB_NODE *group, const char *name);
double RecGen_DbReadDouble(VELK_DB_NODE *group, const char *name);
VELK_DATE *RecGen_DbReadDate(VELK_DB_NODE *group, const char *name);
STV_VALUE *RecGen_DbReadValue(VELK_DB_NODE *group, const char *name);
void RecGen_DbReadBinary(VELK_DB_NODE *group, const char *name, uint8_t **bytes, uint32_t *len);

// XML form: each field is a child element holding the text. Dates, values and blocks are
// written only when present; blocks as base64 (line length 80).
void RecGen_XmlWriteInt(VELK_XMLNODE *element, const char *name, int value);
void RecGen_XmlWriteText(VELK_XMLNODE *element, const char *name, const char *text);
void RecGen_XmlWriteDouble(VELK_XMLNODE *element, const char *name, double value);
void RecGen_XmlWriteDate(VELK_XMLNODE *element, const char *name, const VELK_DATE *date);
void RecGen_XmlWriteValue(VELK_XMLNODE *element, const char *name, const STV_VALUE *value);
void RecGen_XmlWriteBinary(VELK_XMLNODE *element, const char *name, const uint8_t *bytes,
                           uint32_t len, const char *logDomain);
// A new child element called name, appended to element.
VELK_XMLNODE *RecGen_XmlAddChild(VELK_XMLNODE *element, const char *name);
int RecGen_XmlReadInt(VELK_XMLNODE *element, const char *name, int defaultValue);
const char *RecGen_XmlReadRawText(VELK_XMLNODE *element, const char *name);
char *RecGen_XmlReadText(VELK_XMLNODE *element, const char *name);
double RecGen_XmlReadDouble(VELK_XMLNODE *element, const char *name);
VELK_DATE *RecGen_XmlReadDate(VELK_XMLNODE *element, const char *name);
STV_VALUE *RecGen_XmlReadValue(VELK_XMLNODE *element, const char *name);
void RecGen_XmlReadBinary(VELK_XMLNODE *element, const char *name, uint8_t **bytes,
                          uint32_t *len, const char *logDomain);

// Database form, field index i. Integers travel as 64-bit: uint32 widened without sign,
// int32 with sign. → 0 or the database's negative code.
int RecGen_ObjWriteUInt(STV_OBJECT *object, int i, uint32_t value);
int RecGen_ObjWriteInt(STV_OBJECT *object, int i, int32_t value);
int RecGen_ObjWriteText(STV_OBJECT *object, int i, const char *text);
int RecGen_ObjWriteDate(STV_OBJECT *object, int i, const VELK_DATE *date);
int RecGen_ObjWriteValue(STV_OBJECT *object, int i, const STV_VALUE *value);
int RecGen_ObjWriteBinary(STV_OBJECT *object, int i, const uint8_t *bytes, uint32_t len);
// Readers: the integer reader stores the low 32 bits only on success; the others release
// the member first and leave it NULL when the field holds nothing. An empty text is kept
// as "" unless emptyIsNull. A date text that is no day gives VELK_ERROR_BAD_DATA; a failed date read
// leaves NULL and counts as success; a value text that is no number leaves NULL.
int RecGen_ObjReadInt(const STV_OBJECT *object, int i, uint32_t *low32);

// An integer column of a record's database form. Every one holds a 32-bit member: with sign
// (int32, enum: -2^31 to 2^31-1, also given as the unsigned form 2^31 to 2^32-1 of the same
// bits) or without (uint32, flags: 0 to 2^32-1).
typedef struct RecGen_IntColumn {
  const char *name;
  int isSigned;
} RecGen_IntColumn;
// Whether value fits the column's member.
bool RecGen_IntColumnHolds(const RecGen_IntColumn *column, int64_t value);
int RecGen_ObjReadInt32(const STV_OBJECT *object, int i, int32_t *low32);
int RecGen_ObjReadText(const STV_OBJECT *object, int i, char **member, bool emptyIsNull);
int RecGen_ObjReadDate(const STV_OBJECT *object, int i, VELK_DATE **member);
int RecGen_ObjReadValue(const STV_OBJECT *object, int i, STV_VALUE **member);
int RecGen_ObjReadBinary(const STV_OBJECT *object, int i, uint8_t **bytes, uint32_t *len);
