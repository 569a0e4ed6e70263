#pragma once
// Objects: transient rows of a table with one field per column, addressed by index.
// A field is unset until a setter gives it a value; unset fields are stored as NULL.
#include <cstdint>

typedef struct STV_OBJECT STV_OBJECT;
typedef STV_OBJECT STV_Object;
typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_DATE VELK_DATE;
typedef struct VELK_TIME VELK_TIME;
typedef struct STV_VALUE STV_VALUE;

// New object of a table with fieldCount unset fields. objectId 0 lets the database choose
// the id when the object is added; another id is used as given.
STV_OBJECT *STV_Object_new(uint32_t tableId, uint32_t objectId, int fieldCount);
void STV_Object_free(STV_OBJECT *object);
uint32_t STV_Object_GetObjectId(const STV_OBJECT *object);
// Sets the object id the object is added under (0: the database chooses).
void STV_Object_SetObjectId(STV_OBJECT *object, uint32_t objectId);
uint32_t STV_Object_GetTableId(const STV_OBJECT *object);
int STV_Object_GetFieldCount(const STV_OBJECT *object);
// Non-zero when the field holds a value.
int STV_Object_IsFieldSet(const STV_OBJECT *object, int index);

// Setters return 0 or VELK_ERROR_INVALID for a bad index; texts, blocks, dates and values are copied.
int STV_Object_SetFieldInt64(STV_OBJECT *object, int index, int64_t value);
// An unset field reads as 0; a text field is read as a decimal number (VELK_ERROR_BAD_DATA when it is
// none).
int STV_Object_GetFieldInt64(const STV_OBJECT *object, int index, int64_t *value);
// NULL makes the field unset, which stays apart from "".
int STV_Object_SetFieldString(STV_OBJECT *object, int index, const char *text);
// *text is the object's own (NULL when unset); integers are given as decimal text.
int STV_Object_GetFieldString(const STV_OBJECT *object, int index, const char **text);
// Binary field; NULL bytes make it unset.
int STV_Object_SetField(STV_OBJECT *object, int index, const void *bytes, uint32_t len);
// *bytes is the object's own (NULL and 0 when unset).
int STV_Object_GetField(const STV_OBJECT *object, int index, const void **bytes, uint32_t *len);

// Dates travel as "YYYYMMDD"; NULL makes the field unset.
int STV_Object_SetFieldDate(STV_OBJECT *object, int index, const VELK_DATE *date);
// New date, or NULL when unset or not a date text.
VELK_DATE *STV_Object_GetFieldDate(const STV_OBJECT *object, int index);
// Timestamps travel as "YYYYMMDDhhmmss" in UTC; NULL makes the field unset.
int STV_Object_SetFieldTimestamp(STV_OBJECT *object, int index, const VELK_TIME *ti);
VELK_TIME *STV_Object_GetFieldTimestamp(const STV_OBJECT *object, int index);
// Values travel as their exact text; NULL makes the field unset.
int STV_Object_SetFieldValue(STV_OBJECT *object, int index, const STV_VALUE *value);
// Sets a value given as text (any text STV_Value_fromString reads); stores the same as
// SetFieldValue would, without a round trip when the text is already in its exact form.
// VELK_ERROR_BAD_DATA for a text that is no value.
int STV_Object_SetFieldValueText(STV_OBJECT *object, int index, const char *text);
STV_VALUE *STV_Object_GetFieldValue(const STV_OBJECT *object, int index);

// Text forms by data type. format NULL is the type's default text (decimal integer, the
// string itself, hex bytes, "YYYYMMDD", "YYYYMMDDhhmmss" in UTC, the exact value text);
// "hex" for binary; a date or time template ("YYYYMMDD-hh:mm:ss", local time) for dates
// and timestamps. NULL text makes the field unset. VELK_ERROR_BAD_DATA when the text does not fit the
// type.
int STV_Object_SetFieldFromStringByType(STV_OBJECT *object, int index, int type, const char *text,
                                        const char *format);
// Appends the field's text to buf; an unset field appends nothing.
int STV_Object_GetFieldAsStringByType(const STV_OBJECT *object, int index, int type,
                                      const char *format, VELK_BUFFER *buf);
