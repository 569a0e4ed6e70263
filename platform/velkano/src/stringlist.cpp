/*
 * Keeps an ordered list of texts that callers can read through linked entries. A vector owns the
 * entries, while their next pointers repeat its order for walking, so code that adds or reorders
 * entries must keep both in step. Appending links the new tail and sorting rebuilds the links.
 * Entries are allocated one by one, so pointers to them and their texts hold until the list is
 * freed.
 */
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/stringlist.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Entries are linked so callers can walk them; the list owns them in order.
struct VELK_STRINGLISTENTRY {
  std::string data;
  VELK_STRINGLISTENTRY *next = nullptr;
};

struct VELK_STRINGLIST {
  std::vector<std::unique_ptr<VELK_STRINGLISTENTRY>> entries;
};

namespace {

// Rebuilds the links from the vector order; the last entry gets null, which ends a walk.
void relink(VELK_STRINGLIST *sl) {
  for (size_t i = 0; i < sl->entries.size(); ++i)
    sl->entries[i]->next = i + 1 < sl->entries.size() ? sl->entries[i + 1].get() : nullptr;
}

void appendEntry(VELK_STRINGLIST *sl, std::string text) {
  auto entry = std::make_unique<VELK_STRINGLISTENTRY>();
  entry->data = std::move(text);
  // The old tail must be linked before the push, while back() is still the previous entry.
  if (!sl->entries.empty()) sl->entries.back()->next = entry.get();
  sl->entries.push_back(std::move(entry));
}

bool contains(const VELK_STRINGLIST *sl, const char *text) {
  return std::any_of(sl->entries.begin(), sl->entries.end(),
                     [text](const auto &e) { return e->data == text; });
}

}  // namespace

VELK_STRINGLIST *VELK_StringList_new(void) { return new VELK_STRINGLIST; }

void VELK_StringList_free(VELK_STRINGLIST *sl) { delete sl; }

unsigned int VELK_StringList_Count(const VELK_STRINGLIST *sl) {
  VELK_ASSERT(sl);
  return static_cast<unsigned int>(sl->entries.size());
}

const char *VELK_StringList_FirstString(const VELK_STRINGLIST *sl) {
  VELK_ASSERT(sl);
  return sl->entries.empty() ? nullptr : sl->entries.front()->data.c_str();
}

// Gives 1 when the text was added, 0 when it was skipped as a duplicate and a negative code for
// null.
int VELK_StringList_AppendString(VELK_STRINGLIST *sl, const char *text, int takeOver,
                                 int checkDouble) {
  VELK_ASSERT(sl);
  if (!text) return VELK_ERROR_INVALID;
  // A text handed over is ours to free, whether it is kept or skipped.
  velk::MallocTextPtr owned(takeOver ? const_cast<char *>(text) : nullptr);
  if (checkDouble && contains(sl, text)) return 0;
  // The list stores its own copy, so releasing a handed-over text on return does not affect the
  // entry.
  appendEntry(sl, text);
  return 1;
}

// Empty items are kept: "a,,b" split at "," gives "a", "" and "b", and "a," gives "a" and "". Null
// text gives null, empty text an empty list. Without delimiters nothing is ever found, so the
// whole text becomes one entry.
VELK_STRINGLIST *VELK_StringList_fromString(const char *text, const char *delimiters,
                                            int checkDouble) {
  if (!text) return nullptr;
  const std::string delims = delimiters ? delimiters : "";
  auto *sl = new VELK_STRINGLIST;
  if (!*text) return sl;
  const std::string all = text;
  size_t start = 0;
  for (;;) {
    const size_t end = all.find_first_of(delims, start);
    std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!checkDouble || !contains(sl, item.c_str())) appendEntry(sl, std::move(item));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return sl;
}

void VELK_StringList_Sort(VELK_STRINGLIST *sl, int ascending, int mode) {
  VELK_ASSERT(sl);
  (void)mode;  // byte order is the only mode
  // Equal texts keep their relative order in both directions, since neither comparison holds for
  // them.
  std::stable_sort(sl->entries.begin(), sl->entries.end(), [ascending](const auto &a, const auto &b) {
    const int cmp = a->data.compare(b->data);
    return ascending ? cmp < 0 : cmp > 0;
  });
  // Sorting moves the owners but not the links, which would still follow the old order.
  relink(sl);
}

VELK_STRINGLISTENTRY *VELK_StringList_FirstEntry(const VELK_STRINGLIST *sl) {
  VELK_ASSERT(sl);
  return sl->entries.empty() ? nullptr : sl->entries.front().get();
}

VELK_STRINGLISTENTRY *VELK_StringListEntry_Next(const VELK_STRINGLISTENTRY *se) {
  VELK_ASSERT(se);
  return se->next;
}

const char *VELK_StringListEntry_Data(const VELK_STRINGLISTENTRY *se) {
  VELK_ASSERT(se);
  return se->data.c_str();
}
