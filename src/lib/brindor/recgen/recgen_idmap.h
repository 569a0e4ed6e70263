#pragma once
// Map from record id to record pointer behind the generated _IdMap families; owns nothing.
#include <cstdint>

struct RecGenIdMap;

RecGenIdMap *RecGenIdMap_new();
void RecGenIdMap_free(RecGenIdMap *map);
// Stores record under id, replacing an earlier entry of that id.
void RecGenIdMap_Insert(RecGenIdMap *map, uint32_t id, void *record);
void *RecGenIdMap_Find(const RecGenIdMap *map, uint32_t id);
// 0, or VELK_ERROR_NOT_FOUND when id has no entry.
int RecGenIdMap_Remove(RecGenIdMap *map, uint32_t id);
void RecGenIdMap_Clear(RecGenIdMap *map);
uint32_t RecGenIdMap_GetSize(const RecGenIdMap *map);
