#pragma once
// Hand-written functions of BE_Account: the account path and the lookup by path, rules, the
// account group of a type, and the operations over a tree of accounts (balances, sign,
// selection).
#include <engine/lib/book/be_account.h>

#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct STV_VALUE STV_VALUE;

// Puts the names from the top-level ancestor down to the account, joined by "/", in front of
// what the buffer holds (joined to it by another "/"). A missing name counts as empty.
void BE_Account_PathToBuffer(const BE_ACCOUNT *account, VELK_BUFFER *buf);
// The account a "/"-separated path of names (ASCII case ignored; "." stays, ".." goes up)
// leads to from startAccount, or from the top level when that is NULL; NULL when a step
// leads nowhere or the path ends at the top level.
BE_ACCOUNT *BE_Account_Tree_GetByPath(const BE_ACCOUNT_TREE *tree, BE_ACCOUNT *startAccount,
                                      const char *path);
// The account a typed text names, as the account pickers show accounts (paths of names joined
// by "/" from the top level), ASCII case ignored: the account whose whole path is the text;
// else the one account of that name at any level; else the one account whose path begins
// with the text. NULL for an empty text, and when no account or several fit (a name two
// accounts have names neither).
BE_ACCOUNT *BE_Account_Tree_FindByText(const BE_ACCOUNT_TREE *tree, const char *text);
// Appends the rule to the account's rules (a list is created when there is none); the
// account takes the rule over.
void BE_Account_AddRule(BE_ACCOUNT *account, BE_RULE *rule);
// The BE_AccountGroup of a type (its top three bits), or -1 (logged) for 5, 6 and 7.
int BE_AccountType_GetGroup(int type);

// 1 for types and groups whose amounts are shown with reversed sign (liability, income).
int BE_AccountType_NeedReverseSign(int type);
int BE_AccountGroup_NeedReverseSign(int group);

// Balances. An account's own balance sums its bookings; its branch balance adds the branch
// balances of those children that hold the same primary commodity. An account stored without
// a primary commodity counts in that of its nearest ancestor with one (at the top level, in
// the book's main commodity when the whole tree is summed).
// The book's main commodity: the primary commodity of the first top-level account that has
// one, else of the first account that has one; 0 when no account has one.
uint32_t BE_Account_Tree_GetMainCommodityId(const BE_ACCOUNT_TREE *tree);
// Every existing branch balance becomes zero.
void BE_Account_Tree_ClearBranchBalances(BE_ACCOUNT_TREE *tree);
// Every account gets a zero own balance (created in its primary commodity when missing).
void BE_Account_Tree_ClearBalances(BE_ACCOUNT_TREE *tree);
// Adds the own balance of the account and of everything below it to their branch balances.
void BE_Account_Tree_CalcBranchBalance(BE_ACCOUNT *account);
void BE_Account_Tree_CalcBranchBalances(BE_ACCOUNT_TREE *tree);
// Adds amount (NULL counts as zero; it stays the caller's) to the own balance of the account
// and to the branch balances of the account and of its ancestors as far as they hold the
// same commodity, marking each changed balance modified. 0; VELK_ERROR_NOT_FOUND for an unknown account;
// VELK_ERROR_INVALID when commodityId is not the account's primary commodity (nothing changes).
int BE_Account_Tree_AddToBalance(BE_ACCOUNT_TREE *tree, uint32_t accountId, const STV_VALUE *amount,
                                 uint32_t commodityId);
// The same with the negated amount.
int BE_Account_Tree_SubFromBalance(BE_ACCOUNT_TREE *tree, uint32_t accountId,
                                   const STV_VALUE *amount, uint32_t commodityId);

// Selection (BE_ACCOUNT_RTFLAGS_SELECTED) and other runtime flags.
// Selects the account and its ancestors.
void BE_Account_Tree_SetSelected(BE_ACCOUNT *account);
// Sets (clears) flags on the account, on its ancestors when up is not 0 and on everything
// below it when down is not 0.
void BE_Account_Tree_AddRuntimeFlagsUpAndDown(BE_ACCOUNT *account, int up, int down, uint32_t flags);
void BE_Account_Tree_SubRuntimeFlagsUpAndDown(BE_ACCOUNT *account, int up, int down, uint32_t flags);
// Sets (clears) flags on every account of the tree.
void BE_Account_Tree_AddRuntimeFlags(BE_ACCOUNT_TREE *tree, uint32_t flags);
void BE_Account_Tree_SubRuntimeFlags(BE_ACCOUNT_TREE *tree, uint32_t flags);
// Selects exactly the accounts whose name, code or description contains text (ASCII case
// ignored), with their ancestors; a NULL or empty text selects every account.
void BE_Account_Tree_SelectMatching(BE_ACCOUNT_TREE *tree, const char *text);
// 1 when a is b's parent or an ancestor further up; 0 otherwise, also for a == b.
int BE_Account_Tree_IsAncestorOf(const BE_ACCOUNT *a, const BE_ACCOUNT *b);
// Selects the account the text names (BE_Account_Tree_FindByText) and everything below it;
// earlier selections stay; a text that names no account is logged. The last argument has no
// effect.
void BE_Account_Tree_SelectAccountAndChildrenByName(BE_ACCOUNT_TREE *tree, const char *path,
                                                    int unused);
