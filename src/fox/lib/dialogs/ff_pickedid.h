#pragma once
// What a picker of one record hands back from its list: the selected record's id.
#include <cstdint>

#include <velkano/error.h>

// The id of selected (the list's first selected record) into *id → 0; VELK_ERROR_GENERIC,
// *id untouched, while nothing is selected.
template <class Record>
int ffPickedId(const Record *selected, uint32_t (*getId)(const Record *), uint32_t *id) {
  if (!selected) return VELK_ERROR_GENERIC;
  *id = getId(selected);
  return 0;
}
