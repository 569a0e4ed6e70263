/*
 * Attaches data of other modules to a base object under a numeric key. A module gets its key from
 * its type name, adds its pointer with a release function, and finds it again by key. Freeing the
 * list releases what is still attached.
 */
#include <velkano/error.h>
#include <velkano/inherit.h>
#include <velkano/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct VELK_INHERITDATA {
  std::string typeName;
  uint32_t id;
  void *data;
  VELK_INHERIT_FREEDATAFN freeFn;
};

struct VELK_INHERITDATA_LIST {
  std::vector<std::unique_ptr<VELK_INHERITDATA>> items;
};

namespace {

auto findItem(VELK_INHERITDATA_LIST *list, uint32_t key) {
  return std::find_if(list->items.begin(), list->items.end(),
                      [key](const auto &item) { return item->id == key; });
}

}  // namespace

// Keys are handed out from a registry, so two names never share a key.
uint32_t VELK_Inherit_MakeId(const char *name) {
  VELK_ASSERT(name);
  static std::mutex registryMutex;
  static auto &registry = *new std::unordered_map<std::string, uint32_t>;  // never destroyed
  std::lock_guard<std::mutex> lock(registryMutex);
  // The size is read before the insertion, so the first name gets 1 and the second 2. A known name
  // keeps its old number. Numbers follow the order of first use, so they must not be stored beyond
  // the process.
  auto [it, added] = registry.try_emplace(name, static_cast<uint32_t>(registry.size() + 1));
  return it->second;
}

VELK_INHERITDATA_LIST *VELK_InheritDataList_new(void) { return new VELK_INHERITDATA_LIST; }

void VELK_InheritDataList_free(VELK_INHERITDATA_LIST *list, void *baseData) {
  if (!list) return;
  std::unique_ptr<VELK_INHERITDATA_LIST> owned(list);
  // Release in reverse order of attachment; a release function may look at the others.
  while (!list->items.empty()) {
    // Taken off the list before its release function runs, so a lookup from there finds only items
    // not yet released.
    std::unique_ptr<VELK_INHERITDATA> item = std::move(list->items.back());
    list->items.pop_back();
    if (item->freeFn) item->freeFn(baseData, item->data);
  }
}

void VELK_InheritDataList_Add(VELK_INHERITDATA_LIST *list, const char *keyName, uint32_t key,
                              void *data, VELK_INHERIT_FREEDATAFN freeFn) {
  VELK_ASSERT(list);
  // A second item under the same key would be hidden behind the first, so this ends the program.
  if (findItem(list, key) != list->items.end()) {
    fprintf(stderr, "Type \"%s\" (%08x) already inherited\n", keyName ? keyName : "", key);
    VELK_AssertFailed("key not yet attached", __func__, __FILE__, __LINE__);
  }
  list->items.push_back(
      std::make_unique<VELK_INHERITDATA>(VELK_INHERITDATA{keyName ? keyName : "", key, data, freeFn}));
}

// Drops the entry without calling its release function; the data itself remains for the caller to
// deal with.
int VELK_InheritDataList_Unlink(VELK_INHERITDATA_LIST *list, uint32_t key) {
  VELK_ASSERT(list);
  auto it = findItem(list, key);
  if (it == list->items.end()) return VELK_ERROR_NOT_FOUND;
  list->items.erase(it);
  return 0;
}

VELK_INHERITDATA *VELK_Inherit_FindEntry(VELK_INHERITDATA_LIST *list, uint32_t key) {
  if (!list) return nullptr;
  auto it = findItem(list, key);
  return it == list->items.end() ? nullptr : it->get();
}

void *VELK_Inherit_FindData(VELK_INHERITDATA_LIST *list, uint32_t key, int wantCreate) {
  (void)wantCreate;  // items are only ever attached by their owners
  VELK_INHERITDATA *item = VELK_Inherit_FindEntry(list, key);
  return item ? item->data : nullptr;
}

