#pragma once
// Helpers shared by the hand-written functions of the business records; not part of the
// engine's interface.
#include <velkano/buffer.h>

#include "engine/lib/book/be_accounting_fns_p.h"

#ifndef BE_TEXTDOMAIN
#define BE_TEXTDOMAIN "brindor"
#endif

namespace be_business_detail {

using velk::BufferPtr;
using stv::ValuePtr;
using be_accounting_detail::equalNoCase;
using be_accounting_detail::hasText;
using be_accounting_detail::newBuffer;
using be_accounting_detail::ownValue;
using be_accounting_detail::startsWithNoCase;

// Appends " [id]" for a stored record; nothing for id 0.
inline void appendIdSuffix(VELK_BUFFER *buf, uint32_t id) {
  if (id != 0) VELK_Buffer_AppendArgs(buf, " [%u]", id);
}

// The first record of a list whose display path begins with path, ASCII case ignored (the
// empty path finds the first record); NULL when none. One work buffer serves every record.
template <typename Record, typename List>
Record *firstByPath(const List *list, const char *path, Record *(*first)(const List *),
                    Record *(*next)(const Record *),
                    int (*pathToBuffer)(const Record *, VELK_BUFFER *)) {
  velk::BufferPtr buffer = newBuffer(256);
  for (Record *record = first(list); record; record = next(record)) {
    VELK_Buffer_Reset(buffer.get());
    pathToBuffer(record, buffer.get());
    if (startsWithNoCase(VELK_Buffer_GetStart(buffer.get()), path)) return record;
  }
  return nullptr;
}

}  // namespace be_business_detail
