#include "object/object_internal.h"

#include <velkano/error.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace stv {

bool parseInt64(const std::string &text, int64_t &value) {
  if (text.empty())
    return false;
  errno = 0;
  char *end = nullptr;
  long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || text[0] == ' ')
    return false;
  value = parsed;
  return true;
}

}  // namespace stv

using stv::Field;
using stv::fieldAt;

STV_OBJECT *STV_Object_new(uint32_t tableId, uint32_t objectId, int fieldCount) {
  if (fieldCount < 0)
    return nullptr;
  auto object = std::make_unique<STV_OBJECT>();
  object->tableId = tableId;
  object->objectId = objectId;
  object->fields.resize(static_cast<size_t>(fieldCount));
  return object.release();
}

void STV_Object_free(STV_OBJECT *object) { delete object; }

uint32_t STV_Object_GetObjectId(const STV_OBJECT *object) { return object ? object->objectId : 0; }

void STV_Object_SetObjectId(STV_OBJECT *object, uint32_t objectId) {
  if (object)
    object->objectId = objectId;
}
uint32_t STV_Object_GetTableId(const STV_OBJECT *object) { return object ? object->tableId : 0; }
int STV_Object_GetFieldCount(const STV_OBJECT *object) {
  return object ? static_cast<int>(object->fields.size()) : 0;
}

int STV_Object_IsFieldSet(const STV_OBJECT *object, int index) {
  const Field *field = fieldAt(object, index);
  return field && field->kind != Field::Unset;
}

int STV_Object_ClearField(STV_OBJECT *object, int index) {
  Field *field = fieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  field->clear();
  return 0;
}

int STV_Object_SetFieldInt64(STV_OBJECT *object, int index, int64_t value) {
  Field *field = fieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  field->setInt(value);
  return 0;
}

int STV_Object_GetFieldInt64(const STV_OBJECT *object, int index, int64_t *value) {
  const Field *field = fieldAt(object, index);
  if (!field || !value)
    return VELK_ERROR_INVALID;
  switch (field->kind) {
  case Field::Unset:
    *value = 0;
    return 0;
  case Field::Int:
    *value = field->i;
    return 0;
  case Field::Text:
    return stv::parseInt64(field->bytes, *value) ? 0 : VELK_ERROR_BAD_DATA;
  case Field::Blob:
    break;
  }
  return VELK_ERROR_BAD_DATA;
}

int STV_Object_SetFieldString(STV_OBJECT *object, int index, const char *text) {
  Field *field = fieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  if (text)
    field->setText(text);
  else
    field->clear();
  return 0;
}

int STV_Object_GetFieldString(const STV_OBJECT *object, int index, const char **text) {
  const Field *field = fieldAt(object, index);
  if (!field || !text)
    return VELK_ERROR_INVALID;
  switch (field->kind) {
  case Field::Unset:
    *text = nullptr;
    return 0;
  case Field::Int:
    field->shown = std::to_string(field->i);
    *text = field->shown.c_str();
    return 0;
  case Field::Text:
  case Field::Blob:
    *text = field->bytes.c_str();
    return 0;
  }
  return VELK_ERROR_INVALID;
}

int STV_Object_SetField(STV_OBJECT *object, int index, const void *bytes, uint32_t len) {
  Field *field = fieldAt(object, index);
  if (!field)
    return VELK_ERROR_INVALID;
  if (bytes)
    field->setBlob(bytes, len);
  else
    field->clear();
  return 0;
}

int STV_Object_GetField(const STV_OBJECT *object, int index, const void **bytes, uint32_t *len) {
  const Field *field = fieldAt(object, index);
  if (!field || !bytes || !len)
    return VELK_ERROR_INVALID;
  if (field->kind == Field::Unset) {
    *bytes = nullptr;
    *len = 0;
    return 0;
  }
  if (field->kind == Field::Int)
    return VELK_ERROR_BAD_DATA;
  *bytes = field->bytes.data();
  *len = static_cast<uint32_t>(field->bytes.size());
  return 0;
}
