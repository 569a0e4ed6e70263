/*
 * Hashes 32-bit ids to record pointers that the map never frees: removing, clearing or deleting
 * drops entries and leaves the records alone.
 */
#include "recgen_idmap.h"

#include <unordered_map>

#include <velkano/error.h>

struct RecGenIdMap {
  std::unordered_map<uint32_t, void *> entries;
};

RecGenIdMap *RecGenIdMap_new() { return new RecGenIdMap(); }

void RecGenIdMap_free(RecGenIdMap *map) { delete map; }

void RecGenIdMap_Insert(RecGenIdMap *map, uint32_t id, void *record) { map->entries[id] = record; }

// Gives null both for an absent id and for one stored with a null record.
void *RecGenIdMap_Find(const RecGenIdMap *map, uint32_t id) {
  auto it = map->entries.find(id);
  return it == map->entries.end() ? nullptr : it->second;
}

int RecGenIdMap_Remove(RecGenIdMap *map, uint32_t id) {
  return map->entries.erase(id) ? 0 : VELK_ERROR_NOT_FOUND;
}

void RecGenIdMap_Clear(RecGenIdMap *map) { map->entries.clear(); }

uint32_t RecGenIdMap_GetSize(const RecGenIdMap *map) {
  return static_cast<uint32_t>(map->entries.size());
}
