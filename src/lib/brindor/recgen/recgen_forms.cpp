/*
 * Moves single record members between memory and three stored forms: variables of a database node,
 * children of an XML element, and numbered fields of an object. The writers turn a member into an
 * integer, text or bytes. The readers reverse this and hand back heap or pool copies that the
 * caller owns. Doubles, dates and values travel as text in the first two forms, so the same few
 * parsers serve both. Texts share one set of size-sorted pools, so whatever RecGen_StrDup returns
 * has to go back through RecGen_StrFree, while bytes have their own pair on the plain heap.
 */
#include "recgen_forms.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>

#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/base64.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/roompool.h>
#include <velkano/xml.h>

namespace {

// Records read by the tens of thousands carry a text or two each (memos, account paths),
// nearly all short: those take their room from pools by size, longer ones from the heap. A
// copy's size follows from its text's length, so its release finds the pool it came from.
constexpr std::size_t kTextRooms[] = {16, 32, 48, 64, 96, 128};
// The pool at index i hands out rooms of kTextRooms[i] bytes only, so the two arrays have to keep
// the same length and order.
velk::RoomPool textPools[std::size(kTextRooms)];

// The pool for a text of bytes (its terminator included), or -1 for the heap.
int textPoolOf(std::size_t bytes) {
  // Takes the first room that fits, which is the smallest only while kTextRooms ascends: 16 bytes
  // give index 0, 17 give index 1, and 129 fall through to the heap.
  for (std::size_t i = 0; i < std::size(kTextRooms); i++)
    if (bytes <= kTextRooms[i])
      return static_cast<int>(i);
  return -1;
}

}  // namespace

// The copy must keep its length for as long as it lives, since RecGen_StrFree works out the pool
// from it. A text of 20 characters needs 21 bytes and lies in the 32-byte pool; cut in place to 10
// characters it would be released to the 16-byte pool. NULL gives NULL, and so does a failed
// allocation.
char *RecGen_StrDup(const char *text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t bytes = strlen(text) + 1;
  const int pool = textPoolOf(bytes);
  void *copy = pool < 0 ? malloc(bytes) : textPools[pool].allocate(kTextRooms[pool]);
  return copy ? static_cast<char *>(memcpy(copy, text, bytes)) : nullptr;
}

// Takes only texts made by RecGen_StrDup, still terminated and of their first length: the length
// alone decides between free and one of the pools. NULL is ignored.
void RecGen_StrFree(char *text) {
  if (text == nullptr)
    return;
  const int pool = textPoolOf(strlen(text) + 1);
  if (pool < 0)
    free(text);
  else
    textPools[pool].release(text);
}

// When both values exist, the member keeps its object and only takes over the figure, so pointers
// to the member's value stay valid. Otherwise one of the two is NULL and the member gets a new
// pointer.
void RecGen_ValueSet(STV_VALUE **member, const STV_VALUE *value) {
  if (value != nullptr && *member != nullptr) {
    STV_Value_SetValue(*member, value);
    return;
  }
  STV_VALUE *copy = STV_Value_dup(value);
  STV_Value_free(*member);
  *member = copy;
}

// No bytes and a length of 0 both become NULL, so callers can test the pointer alone. The copy
// comes from malloc whatever its size and belongs to RecGen_BytesFree, not to the text pools.
uint8_t *RecGen_BytesDup(const void *bytes, uint32_t len) {
  if (bytes == nullptr || len == 0)
    return nullptr;
  uint8_t *copy = static_cast<uint8_t *>(malloc(len));
  if (copy)
    memcpy(copy, bytes, len);
  return copy;
}

void RecGen_BytesFree(uint8_t *bytes) { free(bytes); }

// Two NULLs are equal, but NULL and an empty text are not, because with a NULL on either side only
// the pointers are compared.
bool RecGen_TextEqualNoCase(const char *a, const char *b) {
  if (a == nullptr || b == nullptr)
    return a == b;
  return strcasecmp(a, b) == 0;
}

bool RecGen_DateEqual(const VELK_DATE *a, const VELK_DATE *b) {
  if (a == nullptr || b == nullptr)
    return a == b;
  return VELK_Date_Compare(a, b) == 0;
}

// Ignores case and returns the value of the first matching entry. The result -1 stands for no
// text, an empty text and an unlisted one alike, so an entry whose own value is -1 cannot be told
// from a miss.
int RecGen_EnumFromString(const char *text, const RecGenEnumEntry *entries, int count) {
  if (text == nullptr || *text == 0)
    return -1;
  for (int i = 0; i < count; i++)
    if (strcasecmp(text, entries[i].text) == 0)
      return entries[i].value;
  return -1;
}

// When several entries share a value, the first one names it, so the order of the table decides
// which text is written. The fallback "unknown" reads back as -1 unless the table lists that word.
const char *RecGen_EnumToString(int value, const RecGenEnumEntry *entries, int count) {
  for (int i = 0; i < count; i++)
    if (entries[i].value == value)
      return entries[i].text;
  return "unknown";
}

// The exact text of a value in a new buffer (initial size 64); NULL on failure.
static VELK_BUFFER *valueText(const STV_VALUE *value) {
  // The caller frees the buffer; on failure it is already freed here.
  VELK_BUFFER *buf = VELK_Buffer_new(nullptr, 64, 0, 1);
  if (STV_Value_toString(value, buf) < 0) {
    VELK_Buffer_free(buf);
    return nullptr;
  }
  return buf;
}

// A date from a present, non-empty text; NULL otherwise or when it is no day.
static VELK_DATE *dateFromText(const char *text) {
  if (text == nullptr || *text == 0)
    return nullptr;
  return VELK_Date_fromString(text);
}

// Both forms read texts, numbers, dates and values from the entry's raw text alike.
template <typename Node, const char *(*RawText)(Node *, const char *)>
struct TextEntry {
  // Returns a copy, so the result outlives changes to the node; an absent entry gives NULL.
  static char *text(Node *node, const char *name) { return RecGen_StrDup(RawText(node, name)); }
  static double number(Node *node, const char *name) { return RecGen_DoubleFromText(RawText(node, name)); }
  static VELK_DATE *date(Node *node, const char *name) { return dateFromText(RawText(node, name)); }
  // Only an absent entry gives NULL without parsing. An empty text still goes to the parser,
  // unlike in date, which treats it as absent.
  static STV_VALUE *value(Node *node, const char *name) {
    const char *text = RawText(node, name);
    return text ? STV_Value_fromString(text) : nullptr;
  }
};

void RecGen_DoubleToText(double value, char text[RECGEN_DOUBLE_TEXT_SIZE]) {
  // std::to_chars writes no terminator, so one byte is held back for it. It produces the shortest
  // text that reads back to the same double, whatever the locale; if the room does not suffice,
  // the text becomes empty.
  std::to_chars_result r = std::to_chars(text, text + RECGEN_DOUBLE_TEXT_SIZE - 1, value);
  *(r.ec == std::errc() ? r.ptr : text) = 0;
}

// Gives 0.0 for no text, for text that does not start with a number and for a number out of range.
// Characters after the number are ignored, so "12.5 kg" reads as 12.5.
double RecGen_DoubleFromText(const char *text) {
  if (text == nullptr)
    return 0.0;
  // std::from_chars skips neither white space nor a leading plus, so both are stepped over here: "
  // +1.5" reads as 1.5.
  while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
    text++;
  // The plus stays when a minus follows; "+-5" then fails to parse and gives 0.0 instead of -5.
  if (*text == '+' && text[1] != '-')
    text++;
  double value = 0.0;
  std::from_chars_result r = std::from_chars(text, text + strlen(text), value);
  return r.ec == std::errc() ? value : 0.0;
}

static const uint32_t overwrite = VELK_DB_FLAGS_OVERWRITE_VARS;

int RecGen_DbWriteInt(VELK_DB_NODE *group, const char *name, int value) {
  return VELK_DB_SetIntValue(group, overwrite, name, value);
}

// NULL removes the variable, so a stale text from an earlier write cannot be read back. An empty
// text is stored as such.
int RecGen_DbWriteText(VELK_DB_NODE *group, const char *name, const char *text) {
  if (text == nullptr) {
    VELK_DB_DeleteVar(group, name);
    return 0;
  }
  return VELK_DB_SetCharValue(group, overwrite, name, text);
}

int RecGen_DbWriteDouble(VELK_DB_NODE *group, const char *name, double value) {
  char text[RECGEN_DOUBLE_TEXT_SIZE];
  RecGen_DoubleToText(value, text);
  return VELK_DB_SetCharValue(group, overwrite, name, text);
}

int RecGen_DbWriteDate(VELK_DB_NODE *group, const char *name, const VELK_DATE *date) {
  return RecGen_DbWriteText(group, name, date ? VELK_Date_GetString(date) : nullptr);
}

// A value that cannot be turned into text gives an error and leaves the variable as it was; only a
// NULL value removes it.
int RecGen_DbWriteValue(VELK_DB_NODE *group, const char *name, const STV_VALUE *value) {
  if (value == nullptr)
    return RecGen_DbWriteText(group, name, nullptr);
  VELK_BUFFER *buf = valueText(value);
  if (buf == nullptr)
    return VELK_ERROR_GENERIC;
  int rv = RecGen_DbWriteText(group, name, VELK_Buffer_GetStart(buf));
  VELK_Buffer_free(buf);
  return rv;
}

int RecGen_DbWriteBinary(VELK_DB_NODE *group, const char *name, const uint8_t *bytes,
                         uint32_t len) {
  if (bytes == nullptr || len == 0) {
    VELK_DB_DeleteVar(group, name);
    return 0;
  }
  return VELK_DB_SetBinValue(group, overwrite, name, bytes, len);
}

int RecGen_DbReadInt(VELK_DB_NODE *group, const char *name, int defaultValue) {
  return VELK_DB_GetIntValue(group, name, 0, defaultValue);
}

const char *RecGen_DbReadRawText(VELK_DB_NODE *group, const char *name) {
  return VELK_DB_GetCharValue(group, name, 0, nullptr);
}

using DbEntry = TextEntry<VELK_DB_NODE, RecGen_DbReadRawText>;
char *RecGen_DbReadText(VELK_DB_NODE *group, const char *name) { return DbEntry::text(group, name); }
double RecGen_DbReadDouble(VELK_DB_NODE *group, const char *name) { return DbEntry::number(group, name); }
VELK_DATE *RecGen_DbReadDate(VELK_DB_NODE *group, const char *name) { return DbEntry::date(group, name); }
STV_VALUE *RecGen_DbReadValue(VELK_DB_NODE *group, const char *name) { return DbEntry::value(group, name); }

// Overwrites *bytes without releasing it, so the caller passes a member that owns nothing, unlike
// with RecGen_ObjReadBinary. The length follows the copy: if there is none, it is 0.
void RecGen_DbReadBinary(VELK_DB_NODE *group, const char *name, uint8_t **bytes, uint32_t *len) {
  uint32_t size = 0;
  const void *p = VELK_DB_GetBinValue(group, name, 0, nullptr, 0, &size);
  *bytes = RecGen_BytesDup(p, size);
  *len = *bytes ? size : 0;
}

void RecGen_XmlWriteInt(VELK_XMLNODE *element, const char *name, int value) {
  VELK_XMLNode_SetIntValue(element, name, value);
}

void RecGen_XmlWriteText(VELK_XMLNODE *element, const char *name, const char *text) {
  VELK_XMLNode_SetCharValue(element, name, text);
}

void RecGen_XmlWriteDouble(VELK_XMLNODE *element, const char *name, double value) {
  char text[RECGEN_DOUBLE_TEXT_SIZE];
  RecGen_DoubleToText(value, text);
  VELK_XMLNode_SetCharValue(element, name, text);
}

// Without a date nothing is written and nothing removed, in contrast to the database writer, which
// deletes the variable.
void RecGen_XmlWriteDate(VELK_XMLNODE *element, const char *name, const VELK_DATE *date) {
  if (date)
    VELK_XMLNode_SetCharValue(element, name, VELK_Date_GetString(date));
}

void RecGen_XmlWriteValue(VELK_XMLNODE *element, const char *name, const STV_VALUE *value) {
  if (value == nullptr)
    return;
  if (VELK_BUFFER *buf = valueText(value)) {
    VELK_XMLNode_SetCharValue(element, name, VELK_Buffer_GetStart(buf));
    VELK_Buffer_free(buf);
  }
}

// Bytes are stored as Base64 text. A failed encoding is only logged and leaves the entry
// unwritten, since the function has no result to report it.
void RecGen_XmlWriteBinary(VELK_XMLNODE *element, const char *name, const uint8_t *bytes,
                           uint32_t len, const char *logDomain) {
  if (bytes == nullptr || len == 0)
    return;
  VELK_BUFFER *buf = VELK_Buffer_new(nullptr, 256, 0, 1);
  int rv = VELK_Base64_Encode(bytes, len, buf, 80);
  if (rv < 0)
    VELK_LOG_INFO(logDomain, "Unable to encode binary data as Base64 (%d)", rv);
  else
    VELK_XMLNode_SetCharValue(element, name, VELK_Buffer_GetStart(buf));
  VELK_Buffer_free(buf);
}

VELK_XMLNODE *RecGen_XmlAddChild(VELK_XMLNODE *element, const char *name) {
  VELK_XMLNODE *child = VELK_XMLNode_new(VELK_XMLNodeTypeTag, name);
  VELK_XMLNode_AddChild(element, child);
  return child;
}

int RecGen_XmlReadInt(VELK_XMLNODE *element, const char *name, int defaultValue) {
  return VELK_XMLNode_GetIntValue(element, name, defaultValue);
}

const char *RecGen_XmlReadRawText(VELK_XMLNODE *element, const char *name) {
  return VELK_XMLNode_GetCharValue(element, name, nullptr);
}

using XmlEntry = TextEntry<VELK_XMLNODE, RecGen_XmlReadRawText>;
char *RecGen_XmlReadText(VELK_XMLNODE *element, const char *name) { return XmlEntry::text(element, name); }
double RecGen_XmlReadDouble(VELK_XMLNODE *element, const char *name) { return XmlEntry::number(element, name); }
VELK_DATE *RecGen_XmlReadDate(VELK_XMLNODE *element, const char *name) { return XmlEntry::date(element, name); }
STV_VALUE *RecGen_XmlReadValue(VELK_XMLNODE *element, const char *name) { return XmlEntry::value(element, name); }

void RecGen_XmlReadBinary(VELK_XMLNODE *element, const char *name, uint8_t **bytes,
                          uint32_t *len, const char *logDomain) {
  *bytes = nullptr;
  *len = 0;
  // Both results are cleared before this point, so an absent entry and a failed decoding leave
  // NULL and 0.
  const char *text = RecGen_XmlReadRawText(element, name);
  if (text == nullptr)
    return;
  VELK_BUFFER *buf = VELK_Buffer_new(nullptr, 256, 0, 1);
  int rv = VELK_Base64_Decode(reinterpret_cast<const uint8_t *>(text),
                              static_cast<uint32_t>(strlen(text)), buf);
  if (rv < 0) {
    VELK_LOG_INFO(logDomain, "Unable to decode Base64 data (%d)", rv);
  } else {
    *bytes = RecGen_BytesDup(VELK_Buffer_GetStart(buf), VELK_Buffer_GetUsedBytes(buf));
    *len = *bytes ? VELK_Buffer_GetUsedBytes(buf) : 0;
  }
  VELK_Buffer_free(buf);
}

// Widening from unsigned keeps the number positive: 4294967295 is stored as itself, while
// RecGen_ObjWriteInt stores the same 32 bits as -1. RecGen_ObjReadInt gets the same low 32 bits
// from either.
int RecGen_ObjWriteUInt(STV_OBJECT *object, int i, uint32_t value) {
  return STV_Object_SetFieldInt64(object, i, static_cast<int64_t>(value));
}

int RecGen_ObjWriteInt(STV_OBJECT *object, int i, int32_t value) {
  return STV_Object_SetFieldInt64(object, i, static_cast<int64_t>(value));
}

int RecGen_ObjWriteText(STV_OBJECT *object, int i, const char *text) {
  return STV_Object_SetFieldString(object, i, text);
}

int RecGen_ObjWriteDate(STV_OBJECT *object, int i, const VELK_DATE *date) {
  return STV_Object_SetFieldString(object, i, date ? VELK_Date_GetString(date) : nullptr);
}

int RecGen_ObjWriteValue(STV_OBJECT *object, int i, const STV_VALUE *value) {
  // The field takes the exact text without a buffer per value (NULL unsets it).
  return STV_Object_SetFieldValue(object, i, value);
}

int RecGen_ObjWriteBinary(STV_OBJECT *object, int i, const uint8_t *bytes, uint32_t len) {
  if (bytes == nullptr || len == 0)
    return STV_Object_SetField(object, i, nullptr, 0);
  return STV_Object_SetField(object, i, bytes, len);
}

namespace {

// A field past the object's last one: the object comes from a table made before a release
// appended that field (a book opened read-only), and the field reads as unset.
bool appendedLater(const STV_OBJECT *object, int i) { return i >= STV_Object_GetFieldCount(object); }

}  // namespace

// Keeps the low 32 bits without a range check: -1 becomes 4294967295, and 4294967296 becomes 0.
// RecGen_IntColumnHolds tells which numbers fit. On an error *low32 keeps its former value.
int RecGen_ObjReadInt(const STV_OBJECT *object, int i, uint32_t *low32) {
  int64_t v = 0;
  int rv = appendedLater(object, i) ? 0 : STV_Object_GetFieldInt64(object, i, &v);
  if (rv < 0)
    return rv;
  *low32 = static_cast<uint32_t>(static_cast<uint64_t>(v));
  return 0;
}

// For a signed column the range runs from -2147483648 to 4294967295, so -1 and 4294967295 are both
// accepted and both read as -1.
bool RecGen_IntColumnHolds(const RecGen_IntColumn *column, int64_t value) {
  // A signed member also takes the unsigned form of its 32 bits (dumps of other programs
  // write an account type 0x80000000 as 2147483648); the reader keeps the low 32 bits.
  if (column->isSigned) return value >= INT32_MIN && value <= static_cast<int64_t>(UINT32_MAX);
  return value >= 0 && value <= static_cast<int64_t>(UINT32_MAX);
}

int RecGen_ObjReadInt32(const STV_OBJECT *object, int i, int32_t *low32) {
  uint32_t v = 0;
  int rv = RecGen_ObjReadInt(object, i, &v);
  if (rv == 0)
    *low32 = static_cast<int32_t>(v);
  return rv;
}

// The old text is released first, so after an error the member is NULL rather than outdated. With
// emptyIsNull a stored empty text also ends as NULL.
int RecGen_ObjReadText(const STV_OBJECT *object, int i, char **member, bool emptyIsNull) {
  RecGen_StrFree(*member);
  *member = nullptr;
  const char *text = nullptr;
  int rv = appendedLater(object, i) ? 0 : STV_Object_GetFieldString(object, i, &text);
  if (rv < 0)
    return rv;
  if (text && !(emptyIsNull && *text == 0))
    *member = RecGen_StrDup(text);
  return 0;
}

// An empty or unset field is a valid absence and gives 0 with a NULL member; text that is present
// but is no day gives VELK_ERROR_BAD_DATA.
int RecGen_ObjReadDate(const STV_OBJECT *object, int i, VELK_DATE **member) {
  VELK_Date_free(*member);
  *member = nullptr;
  const char *text = nullptr;
  if (STV_Object_GetFieldString(object, i, &text) < 0 || text == nullptr || *text == 0)
    return 0;
  *member = VELK_Date_fromString(text);
  return *member ? 0 : VELK_ERROR_BAD_DATA;
}

int RecGen_ObjReadValue(const STV_OBJECT *object, int i, STV_VALUE **member) {
  const char *text = nullptr;
  int rv = appendedLater(object, i) ? 0 : STV_Object_GetFieldString(object, i, &text);
  // The order of the tests matters: text and *member are known to be present before the figure is
  // set in place. If that succeeds, the block is skipped and the member keeps its object.
  if (rv < 0 || text == nullptr || *member == nullptr || STV_Value_SetFromString(*member, text) < 0) {
    // A new record's zero value takes the figure in place; else it is replaced (or cleared).
    STV_Value_free(*member);
    *member = nullptr;
    // Checked after the member is cleared, so a failed read never leaves the previous amount
    // behind.
    if (rv < 0)
      return rv;
    if (text)
      *member = STV_Value_fromString(text);
    // A stored figure that does not read is damage, as a date that is no day: never a record
    // without its amount.
    if (text && *text && *member == nullptr)
      return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

// Releases the old bytes before reading, so the member has to be NULL or come from
// RecGen_BytesDup. An error leaves it empty with length 0.
int RecGen_ObjReadBinary(const STV_OBJECT *object, int i, uint8_t **bytes, uint32_t *len) {
  RecGen_BytesFree(*bytes);
  *bytes = nullptr;
  *len = 0;
  const void *p = nullptr;
  uint32_t size = 0;
  int rv = appendedLater(object, i) ? 0 : STV_Object_GetField(object, i, &p, &size);
  if (rv < 0)
    return rv;
  *bytes = RecGen_BytesDup(p, size);
  *len = *bytes ? size : 0;
  return 0;
}
