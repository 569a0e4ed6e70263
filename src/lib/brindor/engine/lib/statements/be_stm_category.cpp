// The account a category path names, found below the current account or created there.
#include <string>

#include <engine/lib/book/be_account.h>
#include <engine/lib/statements/be_stm_import.h>
#include <engine/lib/statements/be_stm_p.h>
#include <velkano/directory.h>
#include <velkano/logger.h>

namespace {

// Resolves a category path to an account, one element at a time. The path walker calls the handler
// for each element with the same PathWalk, whose current account is the parent for the next
// element and, at the end, the result. The handler moves current to a child found by name or to
// one it creates, and returns null to reject the element.
constexpr uint32_t kWalkFlags = 0x1000;

// A null current stands for the top level of the tree; commodityId is used only for accounts
// created there.
struct PathWalk {
  BE_BOOK *book;
  BE_ACCOUNT_TREE *tree;
  BE_ACCOUNT *current;
  uint32_t commodityId;
  int lock;
};

// "type:name" gives the type and the name; without a colon the type is expense.
void splitElement(const char *element, std::string &name, int &type) {
  const std::string text = element;
  // Only the first colon separates: "expense:a:b" gives the name "a:b". An unknown type word is
  // dropped with a warning and the type stays expense.
  const size_t colon = text.find(':');
  type = BE_AccountType_Expense;
  if (colon == std::string::npos) {
    name = text;
    return;
  }
  const std::string typeWord = text.substr(0, colon);
  name = text.substr(colon + 1);
  const int parsed = BE_AccountType_fromString(typeWord.c_str());
  if (parsed == BE_AccountType_Unknown)
    VELK_LOG_WARN(BE_LOGDOMAIN, "Invalid account type [%s], using \"expense\" instead", typeWord.c_str());
  else
    type = parsed;
}

// Bit 0x4000 selects which bits count. With it, 0x80 chooses between 0x40 and 0x20: 0x4020 and
// 0x40c0 give true, 0x40a0 false. Without it, 0x4 alone decides.
bool createUnconditionally(uint32_t flags) {
  if (flags & 0x4000) return ((flags & 0x80) && (flags & 0x40)) || (!(flags & 0x80) && (flags & 0x20));
  return flags & 0x4;
}

// Compares names only, ignoring case; the element's type plays no part, and the first match wins.
BE_ACCOUNT *findChild(const PathWalk &walk, const std::string &name) {
  BE_ACCOUNT *a = walk.current ? BE_Account_Tree_GetFirstChild(walk.current) : BE_Account_Tree_GetFirst(walk.tree);
  for (; a; a = BE_Account_Tree_GetNext(a)) {
    const char *accountName = BE_Account_GetName(a);
    if (be_stm::hasText(accountName) && be_stm::equalNoCase(accountName, name.c_str())) return a;
  }
  return nullptr;
}

BE_ACCOUNT *createAccount(PathWalk &walk, const std::string &name, int type, int index) {
  if (index != 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Index is not 0, not creating %s[%d]", name.c_str(), index);
    return nullptr;
  }
  be::AccountPtr account(BE_Account_new());
  BE_Account_SetName(account.get(), name.c_str());
  if (walk.current) {
    // Below an account, type and currency come from the parent; the type written in the path
    // counts only at top level.
    BE_Account_SetType(account.get(), BE_Account_GetType(walk.current));
    BE_Account_SetPrimaryCommodityId(account.get(), BE_Account_GetPrimaryCommodityId(walk.current));
    BE_Account_SetParentId(account.get(), BE_Account_GetId(walk.current));
  } else {
    BE_Account_SetType(account.get(), type);
    BE_Account_SetPrimaryCommodityId(account.get(), walk.commodityId);
  }
  int rv = BE_Book_AddAccount(walk.book, BE_BOOK_TABLE_TYPE_ACCOUNT, account.get(), walk.lock);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the category account (%d)", rv);
    return nullptr;
  }
  if (walk.current)
    BE_Account_Tree_AddChild(walk.current, account.get());
  else
    BE_Account_Tree_Add(walk.tree, account.get());
  // The tree owns the account now, and the next element is looked up or created below it.
  walk.current = account.release();
  return walk.current;
}

// The walker's element handler: finds the element below the current account or creates it.
void *BE_StatementImport__handleAccountPath(const char *element, void *state, int index, uint32_t flags) {
  PathWalk &walk = *static_cast<PathWalk *>(state);
  std::string name;
  int type = BE_AccountType_Expense;
  splitElement(element, name, type);
  if (createUnconditionally(flags)) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Unconditionally creating account \"%s\"", name.c_str());
    return createAccount(walk, name, type, index);
  }
  BE_ACCOUNT *found = findChild(walk, name);
  if (found) {
    // Here an existing account is a reason to reject: 0x10 says so with 0x4000 set, 0x2 without
    // it.
    if (((flags & 0x4000) && (flags & 0x10)) || (!(flags & 0x4000) && (flags & 0x2))) {
      VELK_LOG_DEBUG(BE_LOGDOMAIN, "Entry \"%s\" already exists", name.c_str());
      return nullptr;
    }
    walk.current = found;
    return found;
  }
  // The opposite case, where the account must exist: 0x1 counts only without 0x4000, 0x8 with or
  // without it.
  if ((!(flags & 0x4000) && (flags & 0x1)) || (flags & 0x8)) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "Account \"%s\" does not exist", name.c_str());
    return nullptr;
  }
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Account \"%s\" not found, creating", name.c_str());
  return createAccount(walk, name, type, index);
}

}  // namespace

int BE_StatementImport_GetAccountForCategory(BE_BOOK *book, const char *categoryPath,
                                             BE_ACCOUNT_TREE *accountTree, uint32_t commodityId,
                                             BE_ACCOUNT **accountOut, int lock) {
  PathWalk walk{book, accountTree, nullptr, commodityId, lock};
  if (!VELK_Path_HandleWithIdx(categoryPath, &walk, kWalkFlags, BE_StatementImport__handleAccountPath))
    return VELK_ERROR_GENERIC;
  // Current is still null when the walk succeeded without handling an element; accountOut is
  // written only on success.
  if (!walk.current) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account not found");
    return VELK_ERROR_GENERIC;
  }
  *accountOut = walk.current;
  return 0;
}
