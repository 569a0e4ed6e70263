/*
 * Keeps texts in insertion order and lets callers read them by index or through an iterator. The
 * list owns a copy of each text; iterators merely refer to the list, so it must outlive them, and
 * the caller frees them separately. Reading past the end yields null in both ways of access, which
 * is how a walk ends.
 */
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/init.h>
#include <velkano/stringlist.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Texts are held by pointer so that a text handed out stays put while the list grows.
struct VELK_STRINGLIST2 {
  std::vector<std::unique_ptr<std::string>> texts;
};

// Holds a position rather than a pointer into the vector, so growth of the list does not
// invalidate it.
struct VELK_STRINGLIST2_ITERATOR {
  const VELK_STRINGLIST2 *list;
  size_t index;
};

namespace {

auto findText(const VELK_STRINGLIST2 *sl2, const char *text) {
  return std::find_if(sl2->texts.begin(), sl2->texts.end(),
                      [text](const auto &t) { return *t == text; });
}

}  // namespace

VELK_STRINGLIST2 *VELK_StringList2_new(void) { return new VELK_STRINGLIST2; }

void VELK_StringList2_free(VELK_STRINGLIST2 *sl2) { delete sl2; }

// Copies the texts themselves, so the two lists can be changed and freed independently.
VELK_STRINGLIST2 *VELK_StringList2_dup(const VELK_STRINGLIST2 *sl2) {
  VELK_ASSERT(sl2);
  auto *copy = new VELK_STRINGLIST2;
  copy->texts.reserve(sl2->texts.size());
  for (const auto &t : sl2->texts) copy->texts.push_back(std::make_unique<std::string>(*t));
  return copy;
}

// Returns 0 both when the text is added and when it is skipped as a duplicate, so callers cannot
// tell these apart by the result.
int VELK_StringList2_AppendString(VELK_STRINGLIST2 *sl2, const char *text, int takeOver,
                                  int insertMode) {
  VELK_ASSERT(sl2);
  if (!text) return VELK_ERROR_INVALID;
  velk::MallocTextPtr owned(takeOver ? const_cast<char *>(text) : nullptr);
  if (insertMode == VELK_StringList2_InsertModeNoDouble && findText(sl2, text) != sl2->texts.end())
    return 0;
  sl2->texts.push_back(std::make_unique<std::string>(text));
  return 0;
}

unsigned int VELK_StringList2_GetCount(const VELK_STRINGLIST2 *sl2) {
  VELK_ASSERT(sl2);
  return static_cast<unsigned int>(sl2->texts.size());
}

const char *VELK_StringList2_GetStringAt(const VELK_STRINGLIST2 *sl2, unsigned int idx) {
  VELK_ASSERT(sl2);
  return idx < sl2->texts.size() ? sl2->texts[idx]->c_str() : nullptr;
}

// An empty list gives null instead of an iterator, so callers must test the result before using
// it.
VELK_STRINGLIST2_ITERATOR *VELK_StringList2_First(const VELK_STRINGLIST2 *sl2) {
  if (!sl2 || sl2->texts.empty()) return nullptr;
  return new VELK_STRINGLIST2_ITERATOR{sl2, 0};
}

const char *VELK_StringList2Iterator_Data(const VELK_STRINGLIST2_ITERATOR *it) {
  VELK_ASSERT(it);
  return VELK_StringList2_GetStringAt(it->list, static_cast<unsigned int>(it->index));
}

const char *VELK_StringList2Iterator_Next(VELK_STRINGLIST2_ITERATOR *it) {
  VELK_ASSERT(it);
  // The index stops at the number of texts. With two texts, the first call moves to 1 and gives
  // the second text, the next moves to 2 and gives null, and further calls stay there.
  if (it->index < it->list->texts.size()) ++it->index;
  return VELK_StringList2Iterator_Data(it);
}

void VELK_StringList2Iterator_free(VELK_STRINGLIST2_ITERATOR *it) { delete it; }
