// Account paths, the lookup by path, rules and the account group of a type.
#include <engine/lib/book/be_account_fns.h>

#include <cstring>

#include <velkano/buffer.h>
#include <velkano/directory.h>
#include <velkano/holders.h>
#include <velkano/init.h>

#include "engine/lib/book/be_account_p.h"
#include "engine/lib/book/be_accounting_fns_p.h"

using namespace be_accounting_detail;

void BE_Account_PathToBuffer(const BE_ACCOUNT *account, VELK_BUFFER *buf) {
  VELK_ASSERT(account);
  VELK_ASSERT(buf);
  // Inserts go to the front; the position is put back at the end afterwards. An account
  // without a name still gets its "/", so its path never names its parent.
  VELK_Buffer_SetPos(buf, 0);
  bool joinToFollowing = VELK_Buffer_GetUsedBytes(buf) > 0;
  for (const BE_ACCOUNT *a = account; a; a = BE_Account_Tree_GetParent(a)) {
    if (joinToFollowing) VELK_Buffer_InsertByte(buf, '/');
    VELK_Buffer_InsertString(buf, a->name ? a->name : "");
    joinToFollowing = true;
  }
  VELK_Buffer_SetPos(buf, VELK_Buffer_GetUsedBytes(buf));
}

namespace {

// Where a path lookup stands: an account, or the top level (nullptr).
struct PathLookup {
  const BE_ACCOUNT_TREE *tree;
  BE_ACCOUNT *current;
};

BE_ACCOUNT *firstCandidate(const PathLookup &lookup) {
  return lookup.current ? BE_Account_Tree_GetFirstChild(lookup.current)
                        : BE_Account_Tree_GetFirst(lookup.tree);
}

// One element of the path; returns the lookup itself on success, NULL when it leads nowhere.
void *pathStep(const char *element, void *state, int index, uint32_t flags) {
  PathLookup &lookup = *static_cast<PathLookup *>(state);
  if (flags & VELK_PATH_FLAGS_ROOT) lookup.current = nullptr;
  if (equalNoCase(element, "..")) {
    if (!lookup.current) return nullptr;
    lookup.current = BE_Account_Tree_GetParent(lookup.current);
    return state;
  }
  if (equalNoCase(element, ".")) return state;
  for (BE_ACCOUNT *candidate = firstCandidate(lookup); candidate;
       candidate = BE_Account_Tree_GetNext(candidate)) {
    if (equalNoCase(candidate->name, element)) {
      lookup.current = candidate;
      return state;
    }
  }
  return nullptr;
}

}  // namespace

BE_ACCOUNT *BE_Account_Tree_GetByPath(const BE_ACCOUNT_TREE *tree, BE_ACCOUNT *startAccount,
                                      const char *path) {
  VELK_ASSERT(tree);
  if (!path) return nullptr;
  PathLookup lookup{tree, startAccount};
  if (!VELK_Path_HandleWithIdx(path, &lookup, 8, pathStep)) return nullptr;
  return lookup.current;
}

BE_ACCOUNT *BE_Account_Tree_FindByText(const BE_ACCOUNT_TREE *tree, const char *text) {
  VELK_ASSERT(tree);
  if (!text || !*text) return nullptr;
  const size_t length = strlen(text);
  BE_ACCOUNT *named = nullptr, *prefixed = nullptr;
  int names = 0, prefixes = 0;
  velk::BufferPtr path = velk::newBuffer(64);
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a)) {
    VELK_Buffer_Reset(path.get());
    BE_Account_PathToBuffer(a, path.get());
    const char *p = VELK_Buffer_GetStart(path.get());
    if (startsWithNoCase(p, text)) {
      if (p[length] == 0) return a;
      if (prefixes++ == 0) prefixed = a;
    }
    if (equalNoCase(a->name, text) && names++ == 0) named = a;
  }
  if (names > 0) return names == 1 ? named : nullptr;
  return prefixes == 1 ? prefixed : nullptr;
}

void BE_Account_AddRule(BE_ACCOUNT *account, BE_RULE *rule) {
  VELK_ASSERT(account);
  VELK_ASSERT(account->_refCount);
  if (!account->rules) account->rules = BE_Rule_List_new();
  BE_Rule_List_Add(rule, account->rules);
}

int BE_AccountType_GetGroup(int type) {
  const uint32_t bits = static_cast<uint32_t>(type);
  const int group = static_cast<int>(bits >> 29);
  if (group <= BE_AccountGroup_Expense) return group;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid group: %d (from %08x)", group, bits);
  return BE_AccountGroup_Unknown;
}
