#pragma once
// The struct of a handler group and the helpers its kinds share; not part of the engine's
// interface.
#include <memory>
#include <string>
typedef struct RecGen_IntColumn RecGen_IntColumn;

#include "engine/lib/exchange/xml/be_dbgroup.h"

// Private data of a kind of group, freed with the group.
struct BE_DbGroupData {
  virtual ~BE_DbGroupData() = default;
};

struct BE_DBGROUP {
  std::string name;
  BE_DBGROUP *parent = nullptr;
  VELK_XML_CONTEXT *xmlContext = nullptr;
  BE_DBGROUP_STARTTAG_FN startTagFn = nullptr;
  BE_DBGROUP_ENDTAG_FN endTagFn = nullptr;
  BE_DBGROUP_ADDDATA_FN addDataFn = nullptr;
  BE_DBGROUP_ENDSUBGROUP_FN endSubGroupFn = nullptr;
  std::unique_ptr<BE_DbGroupData> data;
  // Set while the group reads the text of a column: no markup may stand inside it.
  bool readingText = false;
};

namespace be_xml {

// True when a and b are the same text; in line, for the short names of a dump.
inline bool sameText(const char *a, const char *b) {
  for (; *a == *b; a++, b++)
    if (*a == 0)
      return true;
  return false;
}

// The text of one column element and where it goes: its field of the object, converted by
// the column's type when the element ends.
struct ColumnText {
  const STV_COLUMN *column = nullptr;  // its name is told in messages
  int type = 0;
  int index = 0;
  STV_OBJECT *object = nullptr;
  std::string text;
  bool hasText = false;
  bool textInHex = false;
  // The 32-bit range of an integer column of a record (NULL: any 64-bit integer).
  const RecGen_IntColumn *intRange = nullptr;

  // Ready for an element of column (index, of type columnType) of object: no text yet, not
  // in hexadecimal.
  void begin(const STV_COLUMN *column, int columnType, int columnIndex, STV_OBJECT *target);
  // Sets the field from the text; an element without text leaves it unset. → 0 or
  // VELK_ERROR_BAD_DATA for a text that does not fit the column's type (logged).
  int finish() const;
};

// The private data of a group of kind T (the group must be of that kind).
template <typename T>
T &groupData(const BE_DBGROUP *group) {
  return *static_cast<T *>(group->data.get());
}

// The end-tag check of the generic kind: 1 for the group's own name, else VELK_ERROR_BAD_DATA.
int genericEndTag(BE_DBGROUP *group, const char *tagName);
// Text between elements: blanks and line feeds are ignored, other text is refused.
int ignoreBlankData(BE_DBGROUP *group, const char *data);
// An attribute of the start tag being read, NULL when it has none of that name.
const char *tagAttribute(const BE_DBGROUP *group, const char *name);
// Makes child (created by group) the current group of the reader and counts its depth.
int enterChild(BE_DBGROUP *group, be::DbGroupPtr child);

}  // namespace be_xml
