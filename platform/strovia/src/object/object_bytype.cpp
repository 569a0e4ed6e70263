// Fields as texts chosen by data type and format, for tools that work from text.
#include "object/object_internal.h"
#include "timetext.h"

#include <strovia/column.h>
#include <strovia/value.h>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/text.h>
#include <velkano/vtime.h>

#include <cstring>
#include <memory>
#include <strovia/holders.h>
#include <velkano/holders.h>

using stv::Field;
using stv::FieldAt;

namespace stv {
const std::string *FieldText(const Field &field);
std::string ValueText(const STV_VALUE *value);
}  // namespace stv

namespace {

velk::BufferPtr NewBuffer() { return velk::BufferPtr(VELK_Buffer_new(nullptr, 64, 0, 1)); }

// No format means hex, the one form blocks have here.
bool IsHexFormat(const char *format) { return !format || std::strcmp(format, "hex") == 0; }

// The stored text of a field set from text of a type; false when text does not fit.
bool StoredText(int type, const char *text, const char *format, std::string &stored) {
  switch (type) {
  case STV_DataType_Date: {
    // The format serves only to read the text. What is stored is the date's own string, so a field
    // reads back the same whichever format it was set with.
    velk::DatePtr date(format ? VELK_Date_fromStringWithTemplate(text, format) : VELK_Date_fromString(text));
    if (!date)
      return false;
    stored = VELK_Date_GetString(date.get());
    return true;
  }
  case STV_DataType_Timestamp: {
    // Without a format the text must already be in the stored UTC form. It is still parsed and
    // written again, which rejects bad text.
    velk::TimePtr ti(format ? VELK_Time_fromString(text, format) : stv::TimeFromUtcText(text));
    if (!ti)
      return false;
    stored = stv::TimeToUtcText(ti.get());
    // An empty text stands for a time that cannot be stored, and the caller turns it into
    // VELK_ERROR_BAD_DATA.
    return !stored.empty();
  }
  case STV_DataType_Value: {
    stv::ValuePtr value(STV_Value_fromString(text));
    if (!value)
      return false;
    stored = stv::ValueText(value.get());
    return !stored.empty();
  }
  default:
    // Plain strings are kept as they come, and the format is ignored.
    stored = text;
    return true;
  }
}

// Appends a field's text in a date, time or value form; the stored text when no format
// applies or the text cannot be read as that type.
int AppendTyped(const std::string &text, int type, const char *format, VELK_BUFFER *buf) {
  // With a format, a text that is no date is an error. Without one, the stored text is appended
  // below unread.
  if (type == STV_DataType_Date && format) {
    velk::DatePtr date(VELK_Date_fromString(text.c_str()));
    if (!date)
      return VELK_ERROR_BAD_DATA;
    return VELK_Date_toStringWithTemplate(date.get(), format, buf);
  }
  if (type == STV_DataType_Timestamp && format) {
    velk::TimePtr ti(stv::TimeFromUtcText(text));
    if (!ti)
      return VELK_ERROR_BAD_DATA;
    return VELK_Time_toString(ti.get(), format, buf);
  }
  // The format plays no part for values. Unlike dates and times, a text that is no value falls
  // through and is appended as stored.
  if (type == STV_DataType_Value) {
    stv::ValuePtr value(STV_Value_fromString(text.c_str()));
    if (value)
      return STV_Value_toString(value.get(), buf);
  }
  return VELK_Buffer_AppendBytes(buf, text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

// Converts the text completely before touching the field, so a failed conversion leaves the old
// content in place.
int STV_Object_SetFieldFromStringByType(STV_OBJECT *object, int index, int type, const char *text,
                                        const char *format) {
  Field *field = FieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  // NULL clears the field before the type is looked at, so it succeeds even for an unknown type.
  if (!text) {
    field->clear();
    return 0;
  }
  switch (type) {
  case STV_DataType_Int: {
    int64_t value = 0;
    // The whole text must be a number: "12" is stored as an integer, "12a" is bad data.
    if (!stv::ParseInt64(text, value))
      return VELK_ERROR_BAD_DATA;
    field->setInt(value);
    return 0;
  }
  case STV_DataType_Binary: {
    if (!IsHexFormat(format))
      return VELK_ERROR_INVALID;
    velk::BufferPtr bytes = NewBuffer();
    if (!bytes)
      return VELK_ERROR_GENERIC;
    if (VELK_Text_FromHexBuffer(text, bytes.get()) < 0)
      return VELK_ERROR_BAD_DATA;
    // setBlob copies the bytes, so the temporary buffer may go at the end of this block.
    field->setBlob(VELK_Buffer_GetStart(bytes.get()), VELK_Buffer_GetUsedBytes(bytes.get()));
    return 0;
  }
  case STV_DataType_String:
  case STV_DataType_Date:
  case STV_DataType_Timestamp:
  case STV_DataType_Value: {
    std::string stored;
    if (!StoredText(type, text, format, stored))
      return VELK_ERROR_BAD_DATA;
    field->setText(stored);
    return 0;
  }
  default:
    return VELK_ERROR_INVALID;
  }
}

// Appends to buf and keeps what it already holds.
int STV_Object_GetFieldAsStringByType(const STV_OBJECT *object, int index, int type, const char *format,
                                      VELK_BUFFER *buf) {
  const Field *field = FieldAt(object, index);
  if (!field || !buf)
    return VELK_ERROR_INVALID;
  // An unset field appends nothing and returns 0, whatever the type, so callers who must tell it
  // from an empty text need STV_Object_IsFieldSet.
  if (field->kind == Field::Unset)
    return 0;
  switch (type) {
  case STV_DataType_Int: {
    int64_t value = 0;
    // Going through the integer getter lets text fields be read as numbers too, in normal form: a
    // stored "+007" is appended as "7". A block gives VELK_ERROR_BAD_DATA.
    int rc = STV_Object_GetFieldInt64(object, index, &value);
    return rc < 0 ? rc : VELK_Buffer_AppendString(buf, std::to_string(value).c_str());
  }
  case STV_DataType_Binary:
    if (!IsHexFormat(format))
      return VELK_ERROR_INVALID;
    // An integer field keeps its number outside bytes, so there is no block to show as hex.
    if (field->kind == Field::Int)
      return VELK_ERROR_BAD_DATA;
    if (field->bytes.empty())
      return 0;
    return VELK_Text_ToHexBuffer(field->bytes.data(), static_cast<uint32_t>(field->bytes.size()), buf, 0, 0, 0);
  case STV_DataType_String:
  case STV_DataType_Date:
  case STV_DataType_Timestamp:
  case STV_DataType_Value: {
    // Integer fields arrive here as their decimal text, so they can be read as strings too.
    const std::string *text = stv::FieldText(*field);
    if (!text)
      return VELK_ERROR_BAD_DATA;
    return AppendTyped(*text, type, format, buf);
  }
  default:
    return VELK_ERROR_INVALID;
  }
}
