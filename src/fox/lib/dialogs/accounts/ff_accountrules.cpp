/*
 * Decides which account types exist for the editor, which of them may stand below a given parent
 * and which names are allowed, and prepares the record of a new account. The type list and its
 * conversions share one table, so a type's place in the table fixes its entry in the combo box.
 */
#include <dialogs/accounts/ff_accountrules.h>

#include <cstring>
#include <iterator>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>

#include <app/ff_tr.h>

bool ffAccountTypeHasGroup(int type) {
  const int group = BE_AccountType_GetGroup(type);
  return group >= BE_AccountGroup_Asset && group <= BE_AccountGroup_Expense;
}

bool ffAccountTypeFitsParent(int type, bool placeholder, const BE_ACCOUNT *parent) {
  if (parent == nullptr || placeholder || (BE_Account_GetFlags(parent) & BE_ACCOUNT_FLAGS_PLACEHOLDER)) return true;
  return BE_AccountType_GetGroup(type) == BE_AccountType_GetGroup(BE_Account_GetType(parent));
}

// The caller owns the returned account. It has no name yet and is not stored in the book.
BE_ACCOUNT *ffNewAccountUnder(const BE_ACCOUNT *current, BE_BOOK *book) {
  BE_ACCOUNT *a = BE_Account_new();
  if (current) {
    BE_Account_SetParentId(a, BE_Account_GetId(current));
    BE_Account_SetType(a, BE_Account_GetType(current));
    BE_Account_SetPrimaryCommodityId(a, BE_Account_GetPrimaryCommodityId(current));
  } else if (book) {
    be::CommodityListPtr currencies(BE_Commodity_List_new());
    // A read that returns anything but 0 leaves the account without a currency, for the user to
    // choose.
    if (BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get()) == 0 &&
        BE_Commodity_List_GetCount(currencies.get()) == 1)
      BE_Account_SetPrimaryCommodityId(a, BE_Commodity_GetId(BE_Commodity_List_First(currencies.get())));
  }
  return a;
}

namespace {

constexpr FF_AccountTypeRow kTypes[] = {
    {FF_N_("asset"), 0x00000000},        {FF_N_("cash"), 0x00000001},
    {FF_N_("bank account"), 0x00000002}, {FF_N_("open debit notes"), 0x00000003},
    {FF_N_("receivable"), 0x00000004},   {FF_N_("liability"), 0x20000000},
    {FF_N_("credit card"), 0x20000001},  {FF_N_("open transfers"), 0x20000002},
    {FF_N_("payable"), 0x20000003},      {FF_N_("equity"), 0x40000000},
    {FF_N_("auto equity"), 0x40000001},  {FF_N_("income"), 0x60000000},
    {FF_N_("tax income"), 0x60000001},   {FF_N_("expense"), 0x80000000},
    {FF_N_("tax expense"), 0x80000001},
};
static_assert(std::size(kTypes) == kFF_AccountTypeCount);

}  // namespace

const FF_AccountTypeRow *ffAccountTypes() { return kTypes; }

int ffAccountTypeEntry(uint32_t type) {
  // Entry 0 is the prompt, so row i is entry i + 1: credit card, 0x20000001, is row 6 and gives
  // entry 7.
  for (int i = 0; i < kFF_AccountTypeCount; i++)
    if (kTypes[i].type == type) return i + 1;
  return 0;
}

bool ffAccountTypeOfEntry(int entry, uint32_t *type) {
  // Checked before the table is read; *type stays as it was when the entry is refused.
  if (entry < 1 || entry > kFF_AccountTypeCount) return false;
  *type = kTypes[entry - 1].type;
  return true;
}

// An empty name passes here, so callers test for that themselves.
bool ffAccountNameIsValid(const char *name) { return name && !std::strchr(name, '/'); }
