#include <dialogs/accounts/ff_accountrules.h>

#include <engine/lib/book/be_account_fns.h>

bool ffAccountTypeHasGroup(int type) {
  const int group = BE_AccountType_GetGroup(type);
  return group >= BE_AccountGroup_Asset && group <= BE_AccountGroup_Expense;
}

bool ffAccountTypeFitsParent(int type, bool placeholder, const BE_ACCOUNT *parent) {
  if (parent == nullptr || placeholder || (BE_Account_GetFlags(parent) & BE_ACCOUNT_FLAGS_PLACEHOLDER)) return true;
  return BE_AccountType_GetGroup(type) == BE_AccountType_GetGroup(BE_Account_GetType(parent));
}

BE_ACCOUNT *ffNewAccountUnder(const BE_ACCOUNT *current) {
  BE_ACCOUNT *a = BE_Account_new();
  if (current) {
    BE_Account_SetParentId(a, BE_Account_GetId(current));
    BE_Account_SetType(a, BE_Account_GetType(current));
    BE_Account_SetPrimaryCommodityId(a, BE_Account_GetPrimaryCommodityId(current));
  }
  return a;
}
