// Operations over a tree of accounts: own and branch balances, the sign of account groups and
// the selection of accounts.
#include <engine/lib/book/be_account_fns.h>

#include <engine/be_utils.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/init.h>

#include "engine/lib/book/be_account_p.h"
#include "engine/lib/book/be_accountbalance_p.h"
#include "engine/lib/book/be_accounting_fns_p.h"

using namespace be_accounting_detail;

namespace {

// The account after a in depth-first order within the subtree of root; NULL after its last.
BE_ACCOUNT *nextInSubtree(BE_ACCOUNT *a, const BE_ACCOUNT *root) {
  if (BE_ACCOUNT *child = BE_Account_Tree_GetFirstChild(a)) return child;
  for (; a != root; a = BE_Account_Tree_GetParent(a))
    if (BE_ACCOUNT *next = BE_Account_Tree_GetNext(a)) return next;
  return nullptr;
}

// Calls fn for the account and every account below it, each before its children; without
// recursion, so a deep tree cannot exhaust the stack.
template <typename Fn>
void forSubtree(BE_ACCOUNT *account, Fn &&fn) {
  for (BE_ACCOUNT *a = account; a; a = nextInSubtree(a, account)) fn(a);
}

template <typename Fn>
void forTree(BE_ACCOUNT_TREE *tree, Fn &&fn) {
  for (BE_ACCOUNT *top = BE_Account_Tree_GetFirst(tree); top; top = BE_Account_Tree_GetNext(top))
    forSubtree(top, fn);
}

BE_ACCOUNTBALANCE *newBalance(uint32_t accountId, uint32_t commodityId) {
  BE_ACCOUNTBALANCE *balance = BE_AccountBalance_new();
  balance->accountId = accountId;
  balance->commodityId = commodityId;
  return balance;
}

// The balance's value, made a zero value first when the balance has none (read from a form
// without value), so that amounts can be added to it.
STV_VALUE *valueOf(BE_ACCOUNTBALANCE *balance) {
  if (!balance->value) balance->value = STV_Value_new();
  return balance->value;
}

void setZero(BE_ACCOUNTBALANCE *balance) {
  STV_Value_free(balance->value);
  balance->value = STV_Value_new();
}

// Adds amount into the balance; a missing amount adds nothing.
void addInto(BE_ACCOUNTBALANCE *balance, const STV_VALUE *amount) {
  STV_VALUE *sum = valueOf(balance);
  if (amount) STV_Value_AddValue(sum, amount);
}

// The first account of the subtree of account in children-first order: its deepest first child.
BE_ACCOUNT *deepestFirstChild(BE_ACCOUNT *account) {
  while (BE_ACCOUNT *child = BE_Account_Tree_GetFirstChild(account)) account = child;
  return account;
}

// The commodity an account's branch balance counts in: its own primary commodity; for an
// account stored without one (folders made by older releases) that of the nearest ancestor
// with one, else mainId.
uint32_t branchCommodityOf(const BE_ACCOUNT *account, uint32_t mainId) {
  for (const BE_ACCOUNT *a = account; a; a = BE_Account_Tree_GetParent(const_cast<BE_ACCOUNT *>(a)))
    if (a->primaryCommodityId != 0) return a->primaryCommodityId;
  return mainId;
}

// Adds the account's own balance and the branches of its children in the same commodity
// (whose branches are complete) to its branch balance.
void sumBranch(BE_ACCOUNT *account, uint32_t mainId) {
  const uint32_t commodityId = branchCommodityOf(account, mainId);
  if (!account->branchBalance) account->branchBalance = newBalance(account->id, commodityId);
  account->branchBalance->commodityId = commodityId;
  if (account->balance) addInto(account->branchBalance, account->balance->value);
  for (BE_ACCOUNT *child = BE_Account_Tree_GetFirstChild(account); child;
       child = BE_Account_Tree_GetNext(child)) {
    // A child in another commodity keeps its branch to itself.
    if (branchCommodityOf(child, mainId) == commodityId) addInto(account->branchBalance, child->branchBalance->value);
  }
}

void calcBranch(BE_ACCOUNT *account, uint32_t mainId) {
  // Children before their parent, without recursion, so a deep tree cannot exhaust the stack.
  BE_ACCOUNT *a = deepestFirstChild(account);
  for (;;) {
    sumBranch(a, mainId);
    if (a == account) return;
    BE_ACCOUNT *sibling = BE_Account_Tree_GetNext(a);
    a = sibling ? deepestFirstChild(sibling) : BE_Account_Tree_GetParent(a);
  }
}

}  // namespace

void BE_Account_Tree_ClearBranchBalances(BE_ACCOUNT_TREE *tree) {
  forTree(tree, [](BE_ACCOUNT *account) {
    if (account->branchBalance) setZero(account->branchBalance);
  });
}

void BE_Account_Tree_ClearBalances(BE_ACCOUNT_TREE *tree) {
  forTree(tree, [](BE_ACCOUNT *account) {
    if (account->balance)
      setZero(account->balance);
    else
      account->balance = newBalance(account->id, account->primaryCommodityId);
  });
}

void BE_Account_Tree_CalcBranchBalance(BE_ACCOUNT *account) { calcBranch(account, 0); }

void BE_Account_Tree_CalcBranchBalances(BE_ACCOUNT_TREE *tree) {
  const uint32_t mainId = BE_Account_Tree_GetMainCommodityId(tree);
  for (BE_ACCOUNT *top = BE_Account_Tree_GetFirst(tree); top; top = BE_Account_Tree_GetNext(top))
    calcBranch(top, mainId);
}

uint32_t BE_Account_Tree_GetMainCommodityId(const BE_ACCOUNT_TREE *tree) {
  BE_ACCOUNT_TREE *t = const_cast<BE_ACCOUNT_TREE *>(tree);
  for (BE_ACCOUNT *top = BE_Account_Tree_GetFirst(t); top; top = BE_Account_Tree_GetNext(top))
    if (top->primaryCommodityId != 0) return top->primaryCommodityId;
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(t); a; a = BE_Account_Tree_GetBelow(a))
    if (a->primaryCommodityId != 0) return a->primaryCommodityId;
  return 0;
}

int BE_Account_Tree_AddToBalance(BE_ACCOUNT_TREE *tree, uint32_t accountId, const STV_VALUE *amount,
                                 uint32_t commodityId) {
  BE_ACCOUNT *account = BE_Account_Tree_GetById(tree, accountId);
  if (!account) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account %08x not found", accountId);
    return VELK_ERROR_NOT_FOUND;
  }
  if (account->primaryCommodityId != commodityId) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Not the same commodity as in account");
    return VELK_ERROR_INVALID;
  }
  if (!account->balance) account->balance = newBalance(account->id, commodityId);
  addInto(account->balance, amount);
  account->balance->runtimeFlags |= BE_ACCOUNTBALANCE_RTFLAGS_MODIFIED;

  // Up the tree only as far as the branch balances hold this commodity: an ancestor in
  // another commodity does not sum this branch (as CalcBranchBalance does), and neither do
  // the ancestors above it.
  const uint32_t mainId = BE_Account_Tree_GetMainCommodityId(tree);
  for (BE_ACCOUNT *a = account; a && branchCommodityOf(a, mainId) == commodityId;
       a = BE_Account_Tree_GetParent(a)) {
    if (!a->branchBalance) a->branchBalance = newBalance(a->id, commodityId);
    addInto(a->branchBalance, amount);
    a->branchBalance->runtimeFlags |= BE_ACCOUNTBALANCE_RTFLAGS_MODIFIED;
  }
  return 0;
}

int BE_Account_Tree_SubFromBalance(BE_ACCOUNT_TREE *tree, uint32_t accountId,
                                   const STV_VALUE *amount, uint32_t commodityId) {
  stv::ValuePtr negated = ownValue(STV_Value_dup(amount));
  STV_Value_Negate(negated.get());
  return BE_Account_Tree_AddToBalance(tree, accountId, negated.get(), commodityId);
}

int BE_AccountGroup_NeedReverseSign(int group) {
  return (group == BE_AccountGroup_Liability || group == BE_AccountGroup_Income) ? 1 : 0;
}

int BE_AccountType_NeedReverseSign(int type) {
  return BE_AccountGroup_NeedReverseSign(BE_AccountType_GetGroup(type));
}

void BE_Account_Tree_SetSelected(BE_ACCOUNT *account) {
  BE_Account_Tree_AddRuntimeFlagsUpAndDown(account, 1, 0, BE_ACCOUNT_RTFLAGS_SELECTED);
}

void BE_Account_Tree_AddRuntimeFlagsUpAndDown(BE_ACCOUNT *account, int up, int down, uint32_t flags) {
  if (up)
    for (BE_ACCOUNT *a = BE_Account_Tree_GetParent(account); a; a = BE_Account_Tree_GetParent(a))
      a->runtimeFlags |= flags;
  if (down)
    forSubtree(account, [flags](BE_ACCOUNT *a) { a->runtimeFlags |= flags; });
  else
    account->runtimeFlags |= flags;
}

void BE_Account_Tree_SubRuntimeFlagsUpAndDown(BE_ACCOUNT *account, int up, int down, uint32_t flags) {
  if (up)
    for (BE_ACCOUNT *a = BE_Account_Tree_GetParent(account); a; a = BE_Account_Tree_GetParent(a))
      a->runtimeFlags &= ~flags;
  if (down)
    forSubtree(account, [flags](BE_ACCOUNT *a) { a->runtimeFlags &= ~flags; });
  else
    account->runtimeFlags &= ~flags;
}

void BE_Account_Tree_AddRuntimeFlags(BE_ACCOUNT_TREE *tree, uint32_t flags) {
  forTree(tree, [flags](BE_ACCOUNT *a) { a->runtimeFlags |= flags; });
}

void BE_Account_Tree_SubRuntimeFlags(BE_ACCOUNT_TREE *tree, uint32_t flags) {
  forTree(tree, [flags](BE_ACCOUNT *a) { a->runtimeFlags &= ~flags; });
}

void BE_Account_Tree_SelectMatching(BE_ACCOUNT_TREE *tree, const char *text) {
  if (!hasText(text)) {
    BE_Account_Tree_AddRuntimeFlags(tree, BE_ACCOUNT_RTFLAGS_SELECTED);
    return;
  }
  BE_Account_Tree_SubRuntimeFlags(tree, BE_ACCOUNT_RTFLAGS_SELECTED);
  forTree(tree, [text](BE_ACCOUNT *a) {
    const bool matches = (hasText(a->name) && BE_Utils_StrCaseStr(a->name, text)) ||
                         (hasText(a->code) && BE_Utils_StrCaseStr(a->code, text)) ||
                         (hasText(a->description) && BE_Utils_StrCaseStr(a->description, text));
    if (matches) BE_Account_Tree_SetSelected(a);
  });
}

int BE_Account_Tree_IsAncestorOf(const BE_ACCOUNT *a, const BE_ACCOUNT *b) {
  for (const BE_ACCOUNT *p = BE_Account_Tree_GetParent(b); p; p = BE_Account_Tree_GetParent(p))
    if (p == a) return 1;
  return 0;
}

void BE_Account_Tree_SelectAccountAndChildrenByName(BE_ACCOUNT_TREE *tree, const char *path,
                                                    int unused) {
  if (!path) return;
  BE_ACCOUNT *account = BE_Account_Tree_FindByText(tree, path);
  if (account)
    BE_Account_Tree_AddRuntimeFlagsUpAndDown(account, 0, 1, BE_ACCOUNT_RTFLAGS_SELECTED);
  else
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Account [%s] not found", path);
}
