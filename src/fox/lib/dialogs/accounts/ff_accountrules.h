#pragma once
// The account dialogs' rules that need no window: type groups, the proposal for a new
// account and which stored rules the user removed.
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_rule.h>

// Whether the type belongs to one of the five account groups (asset to expense).
bool ffAccountTypeHasGroup(int type);
// The group rule of the account editor: an account's type must be in its parent's group,
// unless the parent or the account itself is a placeholder. No parent allows every type.
bool ffAccountTypeFitsParent(int type, bool placeholder, const BE_ACCOUNT *parent);
// A new account proposed below current: current as parent, with its type and primary
// currency; without current a top-level account of no type.
BE_ACCOUNT *ffNewAccountUnder(const BE_ACCOUNT *current);
