// Group and account trees: flat records placed below their parents by parent id, read
// from the book or from XML, and account trees written to XML.
#include <unordered_map>
#include <vector>

#include <velkano/xml.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_group.h"

using namespace be_book_detail;

namespace {

// The record operations placing needs; the same steps serve groups and accounts.
template <typename R, typename L, typename T>
struct TreeOps {
  uint32_t (*getId)(const R *);
  uint32_t (*getParentId)(const R *);
  void (*setParentId)(R *, uint32_t);
  R *(*listFirst)(const L *);
  R *(*listNext)(const R *);
  void (*listDel)(R *);
  void (*treeAdd)(T *, R *);
  void (*treeAddChild)(R *, R *);
};

const TreeOps<BE_ACCOUNT, BE_ACCOUNT_LIST, BE_ACCOUNT_TREE> kAccountOps = {
    BE_Account_GetId,       BE_Account_GetParentId, BE_Account_SetParentId, BE_Account_List_First,
    BE_Account_List_Next,   BE_Account_List_Del,    BE_Account_Tree_Add,    BE_Account_Tree_AddChild};
const TreeOps<BE_GROUP, BE_GROUP_LIST, BE_GROUP_TREE> kGroupOps = {
    BE_Group_GetId,       BE_Group_GetParentId, BE_Group_SetParentId, BE_Group_List_First,
    BE_Group_List_Next,   BE_Group_List_Del,    BE_Group_Tree_Add,    BE_Group_Tree_AddChild};

// Moves the records of list whose parent is parent (NULL: the root level) into the tree,
// each followed at once by its own children; siblings keep their list order. The walk keeps
// its own stack and finds children through an index by parent id, so deep or long lists
// (from a file, say) cost neither the call stack nor a scan of the list per record.
template <typename R, typename L, typename T>
void placeByParent(const TreeOps<R, L, T> &ops, T *tree, R *parent, L *list) {
  // The records waiting for each parent id, in list order; next is the first not placed.
  struct Waiting {
    std::vector<R *> records;
    size_t next = 0;
  };
  std::unordered_map<uint32_t, Waiting> byParentId;
  for (R *r = ops.listFirst(list); r != NULL; r = ops.listNext(r))
    byParentId[ops.getParentId(r)].records.push_back(r);

  // A placed record (NULL for the root level) and the id its children name.
  struct Frame {
    R *record;
    uint32_t id;
  };
  std::vector<Frame> stack{{parent, parent ? ops.getId(parent) : 0}};
  while (!stack.empty()) {
    const Frame frame = stack.back();
    auto waiting = byParentId.find(frame.id);
    if (waiting == byParentId.end() || waiting->second.next == waiting->second.records.size()) {
      stack.pop_back();
      continue;
    }
    R *r = waiting->second.records[waiting->second.next++];
    ops.listDel(r);
    if (frame.record)
      ops.treeAddChild(frame.record, r);
    else
      ops.treeAdd(tree, r);
    stack.push_back({r, ops.getId(r)});
  }
}

// Records whose parent was never placed (missing, looping, their own parent) go to the
// root level with parent id 0, in list order.
template <typename R, typename L, typename T>
void placeOrphansAtRoot(const TreeOps<R, L, T> &ops, T *tree, L *list, const char *warning) {
  if (ops.listFirst(list) == NULL)
    return;
  VELK_LOG_WARN(BE_LOGDOMAIN, "%s", warning);
  while (R *r = ops.listFirst(list)) {
    ops.listDel(r);
    ops.setParentId(r, 0);
    ops.treeAdd(tree, r);
  }
}

template <typename R, typename L, typename T>
int readTree(const TreeOps<R, L, T> &ops, L *list, int readRv, T *tree, const char *warning) {
  if (readRv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the records of the tree (%d)", readRv);
    return readRv;
  }
  placeByParent<R, L, T>(ops, tree, NULL, list);
  placeOrphansAtRoot(ops, tree, list, warning);
  return 0;
}

void writeAccountElement(const BE_ACCOUNT *account, VELK_XMLNODE *node) {
  VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "account");
  BE_Account_toXml(account, element);
  VELK_XMLNode_AddChild(node, element);
  for (BE_ACCOUNT *child = BE_Account_Tree_GetFirstChild(account); child;
       child = BE_Account_Tree_GetNext(child))
    writeAccountElement(child, element);
}

}  // namespace

int BE_Book_SortAccountsIntoTree(BE_ACCOUNT_TREE *tree, BE_ACCOUNT *parent, BE_ACCOUNT_LIST *list) {
  placeByParent(kAccountOps, tree, parent, list);
  return 0;
}

int BE_Book_ReadGroupTree(BE_BOOK *book, int tableType, BE_GROUP_TREE *tree) {
  be::GroupListPtr list(BE_Group_List_new());
  int rv = BE_Book_ReadGroupList(book, tableType, list.get());
  return readTree(kGroupOps, list.get(), rv, tree,
                  "The parents of some groups could not be found, assigning to root");
}

int BE_Book_ReadAccountTree(BE_BOOK *book, int tableType, BE_ACCOUNT_TREE *tree) {
  be::AccountListPtr list(BE_Account_List_new());
  int rv = BE_Book_ReadAccountList(book, tableType, list.get());
  return readTree(kAccountOps, list.get(), rv, tree,
                  "The parents of some accounts could not be found, assigning to root");
}

int BE_Book_ReadAccountTreeXml(BE_BOOK *book, BE_ACCOUNT_TREE *tree, VELK_XMLNODE *node) {
  (void)book;
  be::AccountListPtr list(BE_Account_List_new());
  for (VELK_XMLNODE *element = VELK_XMLNode_FindFirstTag(node, "account", NULL, NULL); element;
       element = VELK_XMLNode_FindNextTag(element, "account", NULL, NULL)) {
    BE_ACCOUNT *account = BE_Account_fromXml(element);
    if (account == NULL) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Error in account element");
      continue;
    }
    BE_Account_List_Add(account, list.get());
  }
  // Accounts whose parent is not in the XML land at the root, as the book reader does,
  // instead of vanishing with their subtrees.
  return readTree(kAccountOps, list.get(), 0, tree,
                  "The parents of some accounts could not be found, assigning to root");
}

void BE_Book_WriteAccountTreeXml(BE_BOOK *book, BE_ACCOUNT_TREE *tree, BE_ACCOUNT *account,
                                 VELK_XMLNODE *node) {
  (void)book;
  if (account) {
    writeAccountElement(account, node);
    return;
  }
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a)) {
    VELK_XMLNODE *element = VELK_XMLNode_new(VELK_XMLNodeTypeTag, "account");
    BE_Account_toXml(a, element);
    VELK_XMLNode_AddChild(node, element);
  }
}
