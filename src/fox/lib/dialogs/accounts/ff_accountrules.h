#pragma once
// The account dialogs' rules that need no window: the account types the editor offers,
// type groups, account names, and the proposal for a new account.
#include <cstdint>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_rule.h>

typedef struct BE_BOOK BE_BOOK;

// Whether the type belongs to one of the five account groups (asset to expense).
bool ffAccountTypeHasGroup(int type);
// The group rule of the account editor: an account's type must be in its parent's group,
// unless the parent or the account itself is a placeholder. No parent allows every type.
bool ffAccountTypeFitsParent(int type, bool placeholder, const BE_ACCOUNT *parent);
// A new account proposed below current: current as parent, with its type and primary
// currency; without current a top-level account of no type, in the book's currency when the
// book (NULL: none) has exactly one.
BE_ACCOUNT *ffNewAccountUnder(const BE_ACCOUNT *current, BE_BOOK *book = nullptr);

// The account types the account editor offers, in the order of its type list.
struct FF_AccountTypeRow {
  const char *label;  // untranslated
  uint32_t type;      // group × 0x20000000 + subtype
};
inline constexpr int kFF_AccountTypeCount = 15;
// The table's rows in list order.
const FF_AccountTypeRow *ffAccountTypes();
// The entry of the type list showing type: 1 to 15 for the rows, 0 ("(choose a type)")
// for a type that is no row.
int ffAccountTypeEntry(uint32_t type);
// The type of list entry 1 to 15; false for 0 or an entry beyond the table.
bool ffAccountTypeOfEntry(int entry, uint32_t *type);

// An account name may not hold '/': it separates the names of an account path.
bool ffAccountNameIsValid(const char *name);
