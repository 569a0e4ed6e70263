#include "object/object_internal.h"

#include <velkano/error.h>
#include <velkano/roompool.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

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

namespace {

// Freed objects kept for reuse: query loops and restores make and free one object per row,
// and a reused object keeps the room of its fields and texts, so that a loop over many rows
// allocates (almost) nothing for its objects.
class ObjectCache {
public:
  ~ObjectCache();
  STV_OBJECT *take() {
    if (spare_.empty())
      return new STV_OBJECT;
    const Spare spare = spare_.back();
    spare_.pop_back();
    keptBytes_ -= spare.bytes;
    return spare.object;
  }
  void give(STV_OBJECT *object) {
    size_t bytes = sizeof(STV_OBJECT) + object->fields.capacity() * sizeof(Field);
    bool keep = spare_.size() < kMaxSpare;
    for (Field &field : object->fields) {
      keep = keep && field.bytes.capacity() <= kMaxKeptBytes;
      bytes += field.bytes.capacity() + field.shown.capacity();
      field.clear();
    }
    if (keep && keptBytes_ + bytes <= kMaxKeptTotal) {
      spare_.push_back(Spare{object, bytes});
      keptBytes_ += bytes;
    } else {
      delete object;
    }
  }

private:
  struct Spare {
    STV_OBJECT *object;
    size_t bytes;  // its room, about
  };
  // The largest batch of objects a query walk makes ahead (1,024), and some more.
  static constexpr size_t kMaxSpare = 1024 + 64;
  // An object that held a large text or block is not kept, nor more room than this in all.
  static constexpr size_t kMaxKeptBytes = 4096;
  static constexpr size_t kMaxKeptTotal = size_t{4} << 20;
  std::vector<Spare> spare_;
  size_t keptBytes_ = 0;
};

// Set once the thread's cache is gone (objects freed while a thread ends are deleted).
thread_local bool cacheGone = false;

ObjectCache::~ObjectCache() {
  for (const Spare &spare : spare_)
    delete spare.object;
  cacheGone = true;
}

// Builds with AddressSanitizer keep no freed objects, as the room pools keep no blocks
// there: a use after free or a double free of an object must reach the sanitizer.
constexpr bool kCacheObjects = velk::RoomPool::defaultMode() == velk::RoomPool::Mode::Blocks;

ObjectCache *objectCache() {
  if (!kCacheObjects || cacheGone)
    return nullptr;
  thread_local ObjectCache cache;
  return &cache;
}

}  // namespace

STV_OBJECT *STV_Object_new(uint32_t tableId, uint32_t objectId, int fieldCount) {
  if (fieldCount < 0)
    return nullptr;
  ObjectCache *cache = objectCache();
  STV_OBJECT *object = cache ? cache->take() : new STV_OBJECT;
  object->tableId = tableId;
  object->objectId = objectId;
  // Fields of a reused object are unset already.
  object->fields.resize(static_cast<size_t>(fieldCount));
  return object;
}

void STV_Object_free(STV_OBJECT *object) {
  if (object == nullptr)
    return;
  if (ObjectCache *cache = objectCache())
    cache->give(object);
  else
    delete object;
}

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
