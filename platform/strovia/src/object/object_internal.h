// Layout of objects: one field per column, each unset, an integer, a text or a block.
#ifndef STROVIA_OBJECT_INTERNAL_H
#define STROVIA_OBJECT_INTERNAL_H

#include <strovia/object.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace stv {

struct Field {
  enum Kind { Unset, Int, Text, Blob } kind = Unset;
  int64_t i = 0;
  std::string bytes;          // text or block
  mutable std::string shown;  // decimal text of an integer handed out by the string getter

  void clear() {
    kind = Unset;
    i = 0;
    bytes.clear();
  }
  void setInt(int64_t value) {
    clear();
    kind = Int;
    i = value;
  }
  void setText(std::string text) {
    clear();
    kind = Text;
    bytes = std::move(text);
  }
  void setBlob(const void *data, size_t len) {
    clear();
    kind = Blob;
    bytes.assign(static_cast<const char *>(data), len);
  }
  // Copies the text into the room the field has already.
  void setText(const char *text, size_t len) {
    clear();
    kind = Text;
    bytes.assign(text, len);
  }
  void setText(const char *text) { setText(text, std::strlen(text)); }
};

}  // namespace stv

struct STV_OBJECT {
  uint32_t tableId = 0;
  uint32_t objectId = 0;
  std::vector<stv::Field> fields;
};

namespace stv {
// The field at index, or nullptr for a bad index.
inline Field *fieldAt(STV_OBJECT *object, int index) {
  if (!object || index < 0 || static_cast<size_t>(index) >= object->fields.size())
    return nullptr;
  return &object->fields[static_cast<size_t>(index)];
}
inline const Field *fieldAt(const STV_OBJECT *object, int index) {
  return fieldAt(const_cast<STV_OBJECT *>(object), index);
}
// Reads a whole decimal integer (optional sign); false when text is none.
bool parseInt64(const std::string &text, int64_t &value);
}  // namespace stv

#endif
