// Typed fields: dates, timestamps and values are kept as their stored texts, so that the
// text and the typed setters and getters can be mixed on one field.
#include "object/object_internal.h"
#include "timetext.h"
#include "value_internal.h"

#include <strovia/value.h>

#include <velkano/date.h>
#include <velkano/error.h>

#include <memory>
#include <velkano/holders.h>

using stv::Field;
using stv::fieldAt;

namespace stv {

// The field's text (decimal for integers), or nullptr when it has none.
const std::string *fieldText(const Field &field) {
  if (field.kind == Field::Int) {
    field.shown = std::to_string(field.i);
    return &field.shown;
  }
  return field.kind == Field::Unset ? nullptr : &field.bytes;
}

// Exact text of a value, "" for none.
std::string valueText(const STV_VALUE *value) {
  return value ? valueToExactText(*value) : std::string();
}

}  // namespace stv

namespace {

// Sets the field to the stored text of a typed item (toText gives "" for one it cannot
// store), or clears it for NULL → 0, VELK_ERROR_INVALID or VELK_ERROR_BAD_DATA.
template <typename T, typename ToText>
int setTypedField(STV_OBJECT *object, int index, const T *item, ToText toText) {
  Field *field = fieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  if (!item) {
    field->clear();
    return 0;
  }
  std::string text = toText(item);
  if (text.empty())
    return VELK_ERROR_BAD_DATA;
  field->setText(text);
  return 0;
}

// The typed item that fromText makes of the field's text, or nullptr when it has none.
template <typename FromText>
auto typedField(const STV_OBJECT *object, int index, FromText fromText) -> decltype(fromText(std::string())) {
  const Field *field = fieldAt(object, index);
  const std::string *text = field ? stv::fieldText(*field) : nullptr;
  return text ? fromText(*text) : nullptr;
}

}  // namespace

int STV_Object_SetFieldDate(STV_OBJECT *object, int index, const VELK_DATE *date) {
  return setTypedField(object, index, date, [](const VELK_DATE *d) { return std::string(VELK_Date_GetString(d)); });
}

int STV_Object_SetFieldValueText(STV_OBJECT *object, int index, const char *text) {
  Field *field = fieldAt(object, index);
  if (!field || !text)
    return VELK_ERROR_INVALID;
  if (stv::isExactDecimalText(text)) {
    field->setText(text);
    return 0;
  }
  STV_VALUE value;
  if (!stv::parseValueText(text, value))
    return VELK_ERROR_BAD_DATA;
  field->setText(stv::valueToExactText(value));
  return 0;
}

VELK_DATE *STV_Object_GetFieldDate(const STV_OBJECT *object, int index) {
  return typedField(object, index, [](const std::string &text) { return VELK_Date_fromString(text.c_str()); });
}

int STV_Object_SetFieldTimestamp(STV_OBJECT *object, int index, const VELK_TIME *ti) {
  return setTypedField(object, index, ti, stv::timeToUtcText);
}

VELK_TIME *STV_Object_GetFieldTimestamp(const STV_OBJECT *object, int index) {
  return typedField(object, index, [](const std::string &text) { return stv::timeFromUtcText(text); });
}

int STV_Object_SetFieldValue(STV_OBJECT *object, int index, const STV_VALUE *value) {
  return setTypedField(object, index, value, stv::valueText);
}

STV_VALUE *STV_Object_GetFieldValue(const STV_OBJECT *object, int index) {
  return typedField(object, index, [](const std::string &text) { return STV_Value_fromString(text.c_str()); });
}
