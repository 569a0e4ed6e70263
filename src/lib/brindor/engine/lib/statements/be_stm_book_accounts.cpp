// Accounts created by statement booking: the asset account of a bank account under the top
// asset and bank group accounts, its sub-accounts in other currencies, and the automatic
// equity account of each commodity under the top equity account.
#include <cstdio>
#include <string>

#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_book_p.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/logger.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace be_stm {

namespace {

// Finds the accounts that bookings need in an in-memory account tree and makes the ones it lacks.
// A lookup by bank account and commodity that misses makes the group accounts, then the asset
// account with its opening balance, which in turn asks for the commodity's equity account. A new
// account is stored in the book before it joins the tree, because its children and splits refer to
// it by its stored id. The tree is the shared state: later lookups see only what was added to it.
// The lock argument is handed down to each store, but becomes 0 inside an edit that is already
// open.
constexpr int kAccountTable = BE_BOOK_TABLE_TYPE_ACCOUNT;
constexpr size_t kMaxEquityNameBytes = 62;
constexpr size_t kMaxDescriptionBytes = 254;

// The first account in depth-first order that pred accepts.
template <typename Pred>
BE_ACCOUNT *findInTree(BE_ACCOUNT_TREE *tree, Pred pred) {
  // A parent is visited before the accounts below it, so of several matches on one branch the
  // topmost is returned.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a))
    if (pred(a)) return a;
  return nullptr;
}

// GetNext steps to siblings only, so an account of the type that sits deeper in the tree is not
// considered.
BE_ACCOUNT *firstTopLevelOfType(BE_ACCOUNT_TREE *tree, int type) {
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetNext(a))
    if (BE_Account_GetType(a) == type) return a;
  return nullptr;
}

// The account exists in memory only, without parent or commodity; the caller sets the commodity
// before storing it, since nothing writes the account again afterwards.
be::AccountPtr newAccount(int type, const char *name, const char *description, uint32_t flags) {
  be::AccountPtr account(BE_Account_new());
  BE_Account_SetType(account.get(), type);
  BE_Account_SetName(account.get(), name);
  BE_Account_SetDescription(account.get(), description);
  BE_Account_SetFlags(account.get(), flags);
  return account;
}

// Stores the account and puts it into the tree under parent (top level when NULL); the tree
// owns it then. NULL when storing fails (the account is freed).
BE_ACCOUNT *storeInTree(BE_BOOK *book, BE_ACCOUNT_TREE *tree, BE_ACCOUNT *parent, be::AccountPtr account,
                        int lock) {
  // The parent must be stored already, as its id is what links the two in the book.
  if (parent) BE_Account_SetParentId(account.get(), BE_Account_GetId(parent));
  // Storing comes before the insertion, so a failed store leaves the tree as it was and the holder
  // frees the account.
  int rv = BE_Book_AddAccount(book, kAccountTable, account.get(), lock);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to add the account of the bank account (%d)", rv);
    return nullptr;
  }
  if (parent)
    BE_Account_Tree_AddChild(parent, account.get());
  else
    BE_Account_Tree_Add(tree, account.get());
  // The holder lets go only after the insertion; the returned pointer is borrowed from the tree.
  return account.release();
}

// Makes the child of a bank asset account for a further currency, named after the commodity's code
// or, without one, its name: a commodity with code USD gives a child "USD". It goes through
// storeInTree and therefore gets no opening-balance transaction.
BE_ACCOUNT *subAccountInCommodity(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_COMMODITY_LIST *commodities,
                                  BE_ACCOUNT *bankAsset, uint32_t commodityId, int lock) {
  const BE_COMMODITY *commodity = BE_Commodity_List_GetById(commodities, commodityId);
  if (!commodity) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unknown commodity");
    return nullptr;
  }
  const char *name = hasText(BE_Commodity_GetCode(commodity)) ? BE_Commodity_GetCode(commodity)
                                                              : BE_Commodity_GetName(commodity);
  be::AccountPtr account = newAccount(BE_AccountType_Bank, name, tr("Account|Account in different currency"), 0);
  // Sharing the parent's bank account id lets the search in getBankAssetAccount find this child
  // the next time by bank account and commodity.
  BE_Account_SetBankAccountId(account.get(), BE_Account_GetBankAccountId(bankAsset));
  BE_Account_SetPrimaryCommodityId(account.get(), commodityId);
  return storeInTree(book, tree, bankAsset, std::move(account), lock);
}

// The group accounts the system makes above bank asset accounts hold the currency of the
// bank account they are made for: a branch balance adds only children of its own currency.
be::AccountPtr newGroupAccount(int type, const char *name, const char *description, uint32_t commodityId) {
  be::AccountPtr account = newAccount(type, name, description, BE_ACCOUNT_FLAGS_PLACEHOLDER);
  BE_Account_SetPrimaryCommodityId(account.get(), commodityId);
  return account;
}

// Bank groups and bank asset accounts have the same type; the placeholder flag alone tells them
// apart, as asset accounts are made here with flags 0.
bool isBankGroup(const BE_ACCOUNT *a) {
  return BE_Account_GetType(a) == BE_AccountType_Bank && (BE_Account_GetFlags(a) & BE_ACCOUNT_FLAGS_PLACEHOLDER);
}

// A bank group account (or the asset account above it) stored without a currency, as older
// versions made them, gets commodityId → 0 or the store's negative code.
int giveGroupCurrency(BE_BOOK *book, BE_ACCOUNT *group, uint32_t commodityId, int lock) {
  // A currency already set is never replaced, so a second call for the same group writes nothing
  // and returns 0.
  if (!group || commodityId == 0 || BE_Account_GetPrimaryCommodityId(group) != 0) return 0;
  BE_Account_SetPrimaryCommodityId(group, commodityId);
  int rv = BE_Book_WriteAccount(book, kAccountTable, group, lock);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the account group (%d)", rv);
  return rv;
}

// A bank group account and the asset account above it get commodityId where they lack one.
int giveGroupsCurrency(BE_BOOK *book, BE_ACCOUNT *group, uint32_t commodityId, int lock) {
  // A bank asset account at top level has no parent, and one may hang below an ordinary account;
  // both cases count as success with nothing to do.
  if (!group || !isBankGroup(group)) return 0;
  int rv = giveGroupCurrency(book, group, commodityId, lock);
  // The asset account is touched only when the group went through, and only when it is a
  // placeholder itself.
  BE_ACCOUNT *asset = BE_Account_Tree_GetParent(group);
  if (rv >= 0 && asset && BE_Account_GetType(asset) == BE_AccountType_Asset &&
      (BE_Account_GetFlags(asset) & BE_ACCOUNT_FLAGS_PLACEHOLDER))
    rv = giveGroupCurrency(book, asset, commodityId, lock);
  return rv;
}

// Makes up to two levels: the top asset account, then the bank group below it. The commodity goes
// only into accounts made here; existing ones are returned unchanged, and the caller fills in a
// missing currency afterwards.
BE_ACCOUNT *bankGroupAccount(BE_BOOK *book, BE_ACCOUNT_TREE *tree, uint32_t commodityId, int lock) {
  BE_ACCOUNT *asset = firstTopLevelOfType(tree, BE_AccountType_Asset);
  if (!asset) {
    asset = storeInTree(book, tree, nullptr,
                        newGroupAccount(BE_AccountType_Asset, tr("Account|Asset"), tr("Account|Asset Accounts"),
                                        commodityId),
                        lock);
    if (!asset) return nullptr;
  }
  // Only direct children of the asset account count, and the first group among them serves all
  // bank accounts that have no asset account yet.
  for (BE_ACCOUNT *a = BE_Account_Tree_GetFirstChild(asset); a; a = BE_Account_Tree_GetNext(a))
    if (isBankGroup(a)) return a;
  return storeInTree(book, tree, asset,
                     newGroupAccount(BE_AccountType_Bank, tr("Bank Accounts"), tr("Bank Accounts"), commodityId),
                     lock);
}

// The order decides: the account's name wins over its number, and the number over the IBAN.
std::string bankAssetName(const BE_BANKACCOUNT *ba) {
  for (const char *text : {BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetAccountNumber(ba),
                           BE_BankAccount_GetIban(ba)})
    if (hasText(text)) return text;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Bank account %08x has no name/number/iban", BE_BankAccount_GetId(ba));
  return tr("unknown");
}

// Number and bank code are used only together: 123 and 456 give "123 at 456" in the untranslated
// form. With either one missing the IBAN takes over, and without an IBAN the id in hex. The text
// is bounded twice, by the buffer and then by kMaxDescriptionBytes.
std::string bankAssetDescription(const BE_BANKACCOUNT *ba) {
  char text[512];
  const char *number = BE_BankAccount_GetAccountNumber(ba);
  const char *bankCode = BE_BankAccount_GetBankCode(ba);
  if (hasText(number) && hasText(bankCode))
    snprintf(text, sizeof(text), tr("%s at %s"), number, bankCode);
  else if (hasText(BE_BankAccount_GetIban(ba)))
    snprintf(text, sizeof(text), "%s", BE_BankAccount_GetIban(ba));
  else
    snprintf(text, sizeof(text), tr("unnamed bank account %08x"), BE_BankAccount_GetId(ba));
  return utf8Cut(text, kMaxDescriptionBytes);
}

// Returns 0 for a currency the list does not know. The caller carries on with it, and the accounts
// are then made without a commodity, hence without an opening balance.
uint32_t bankAccountCommodityId(const BE_BANKACCOUNT *ba, const BE_COMMODITY_LIST *commodities) {
  const char *currency = BE_BankAccount_GetCurrency(ba);
  if (!hasText(currency)) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "No currency in bank account, assuming EUR");
    currency = "EUR";
  }
  const BE_COMMODITY *commodity = commodityByCodeOrSymbol(commodities, currency);
  if (!commodity) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unknown commodity [%s]", currency);
    return 0;
  }
  return BE_Commodity_GetId(commodity);
}

// The loop keeps the first text that is not empty, so the code wins over the name and the name
// over the symbol; code EUR gives "Equity-EUR" untranslated.
std::string equityName(const BE_COMMODITY *commodity) {
  const char *label = nullptr;
  for (const char *text : {BE_Commodity_GetCode(commodity), BE_Commodity_GetName(commodity),
                           BE_Commodity_GetSymbol(commodity)})
    if (!label && hasText(text)) label = text;
  if (!label) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Commodity %08x has no code/name/symbol", BE_Commodity_GetId(commodity));
    label = tr("unknown");
  }
  char name[256];
  snprintf(name, sizeof(name), tr("Equity-%s"), label);
  return utf8Cut(name, kMaxEquityNameBytes);
}

// The split belongs to the caller, who releases it into a transaction.
be::SplitPtr zeroSplit(uint32_t accountId, uint32_t commodityId) {
  stv::ValuePtr zero(STV_Value_new());
  be::SplitPtr split(BE_Split_new());
  BE_Split_SetAccountId(split.get(), accountId);
  BE_Split_SetAmount(split.get(), zero.get());
  BE_Split_SetCommodityId(split.get(), commodityId);
  BE_Split_AddRuntimeFlags(split.get(), BE_SPLIT_RTFLAGS_MODIFIED);
  return split;
}

// The zero opening balance of a new account; the caller holds the edit.
int storeOpeningBalance(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_ACCOUNT *account) {
  // The account carries only the commodity's id, so the commodity itself is read from the book;
  // the holder below frees it on every path.
  BE_COMMODITY *read = nullptr;
  if (BE_Book_ReadCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, BE_Account_GetPrimaryCommodityId(account), &read) < 0 ||
      !read)
    return VELK_ERROR_GENERIC;
  be::CommodityPtr commodity(read);
  // Lock 0, because the caller's edit is open. This cannot recurse: equity accounts are stored
  // through storeInTree, which books no opening balance.
  BE_ACCOUNT *equity = BE_Statement2Transaction_GetAutoEquityAccount(book, tree, commodity.get(), 0);
  if (!equity) return VELK_ERROR_GENERIC;

  be::TransactionPtr t(BE_Transaction_new());
  velk::DatePtr date(VELK_Date_fromGregorian(1900, 1, 1));
  BE_Transaction_SetDate(t.get(), date.get());
  BE_Transaction_SetMemo(t.get(), tr("Opening Balance"));
  BE_Transaction_SetFlags(t.get(), BE_TRANSACTION_FLAGS_OPENINGBALANCE);
  BE_Transaction_SetRuntimeFlags(t.get(), BE_TRANSACTION_RTFLAGS_MODIFIED | BE_TRANSACTION_RTFLAGS_SPLITSMODIFIED);
  // Both splits carry the same commodity and the amount zero, so the transaction balances.
  const uint32_t commodityId = BE_Commodity_GetId(commodity.get());
  BE_Transaction_AddSplit(t.get(), zeroSplit(BE_Account_GetId(account), commodityId).release());
  BE_Transaction_AddSplit(t.get(), zeroSplit(BE_Account_GetId(equity), commodityId).release());
  int rv = BE_Book_ApplyTransaction(book, t.get(), nullptr, 0);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store the transaction (%d)", rv);
  return rv;
}

}  // namespace

// The codes of the whole list are tried before the symbols, so a symbol match cannot hide a
// commodity whose code is the text.
BE_COMMODITY *commodityByCodeOrSymbol(const BE_COMMODITY_LIST *commodities, const char *text) {
  BE_COMMODITY *c = BE_Commodity_List_GetByCode(commodities, text);
  return c ? c : BE_Commodity_List_GetBySymbol(commodities, text);
}

// The account is stored first because the opening splits need its id. Every early return leaves
// without finish(), so the edit is not completed. The account itself is not put into the tree and
// stays the caller's; only equity accounts made on the way join the tree here.
int addAccountWithOpeningBalance(BE_BOOK *book, BE_ACCOUNT_TREE *tree, int tableType, BE_ACCOUNT *account,
                                 int lock) {
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0) return rv;
  rv = BE_Book_AddAccount(book, tableType, account, 0);
  if (rv < 0) return rv;
  if (BE_Account_GetPrimaryCommodityId(account)) {
    rv = storeOpeningBalance(book, tree, account);
    if (rv < 0) return rv;
  }
  return edit.finish();
}

// Tries three ways in turn: an existing account in the commodity, a sub-account below the bank
// account's existing top account, and at last a new top account with its groups. A later statement
// in the same currency then ends at the first way.
BE_ACCOUNT *getBankAssetAccount(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_COMMODITY_LIST *commodities,
                                const BE_BANKACCOUNT *bankAccount, uint32_t commodityId, int lock) {
  const uint32_t bankAccountId = BE_BankAccount_GetId(bankAccount);
  auto ofBankAccount = [bankAccountId](const BE_ACCOUNT *a) {
    return BE_Account_GetType(a) == BE_AccountType_Bank && BE_Account_GetBankAccountId(a) == bankAccountId;
  };
  // The bank's own asset account: the first of the bank account, above those in other currencies.
  BE_ACCOUNT *top = findInTree(tree, ofBankAccount);
  // This runs before any return, so groups without a currency are completed even when no account
  // has to be made. They take the currency of the account already below them, not the statement's.
  if (top && giveGroupsCurrency(book, BE_Account_Tree_GetParent(top), BE_Account_GetPrimaryCommodityId(top), lock) < 0)
    return nullptr;
  BE_ACCOUNT *found = findInTree(tree, [&](const BE_ACCOUNT *a) {
    return ofBankAccount(a) && BE_Account_GetPrimaryCommodityId(a) == commodityId;
  });
  if (found) return found;
  if (top) return subAccountInCommodity(book, tree, commodities, top, commodityId, lock);

  // The groups and the top account take the bank account's own currency; the statement's currency
  // matters only for the sub-account at the end.
  const uint32_t bankCommodityId = bankAccountCommodityId(bankAccount, commodities);
  BE_ACCOUNT *group = bankGroupAccount(book, tree, bankCommodityId, lock);
  if (!group) return nullptr;
  if (giveGroupsCurrency(book, group, bankCommodityId, lock) < 0) return nullptr;
  be::AccountPtr account = newAccount(BE_AccountType_Bank, bankAssetName(bankAccount).c_str(),
                                  bankAssetDescription(bankAccount).c_str(), 0);
  BE_Account_SetBankAccountId(account.get(), bankAccountId);
  BE_Account_SetPrimaryCommodityId(account.get(), bankCommodityId);
  // This account bypasses storeInTree, so its parent id is set by hand before storing and it joins
  // the tree by hand afterwards.
  BE_Account_SetParentId(account.get(), BE_Account_GetId(group));
  int rv = addAccountWithOpeningBalance(book, tree, kAccountTable, account.get(), lock);
  if (rv < 0) return nullptr;
  // Attached only after its edit has finished; on failure the holder frees the account and the
  // tree never points to it.
  BE_Account_Tree_AddChild(group, account.get());
  BE_ACCOUNT *made = account.release();
  // A first statement in another currency than the bank account's goes to a sub-account.
  if (commodityId != 0 && commodityId != bankCommodityId)
    return subAccountInCommodity(book, tree, commodities, made, commodityId, lock);
  return made;
}

}  // namespace be_stm

int BE_Statement2Transaction_AddAccountWithOpeningBalance(BE_BOOK *book, BE_ACCOUNT_TREE *accountTree,
                                                          int tableType, BE_ACCOUNT *account, int lock) {
  return be_stm::addAccountWithOpeningBalance(book, accountTree, tableType, account, lock);
}

BE_ACCOUNT *BE_Statement2Transaction_GetAutoEquityAccount(BE_BOOK *book, BE_ACCOUNT_TREE *tree,
                                                          const BE_COMMODITY *commodity, int lock) {
  using namespace be_stm;
  // The search goes by type and commodity and not by name, so a renamed equity account is still
  // found.
  const uint32_t commodityId = BE_Commodity_GetId(commodity);
  BE_ACCOUNT *found = findInTree(tree, [commodityId](const BE_ACCOUNT *a) {
    return BE_Account_GetType(a) == BE_AccountType_AutoEquity && BE_Account_GetPrimaryCommodityId(a) == commodityId;
  });
  if (found) return found;
  BE_ACCOUNT *equity = firstTopLevelOfType(tree, BE_AccountType_Equity);
  if (!equity) {
    // Made in the book's main currency, so that its branch balance sums the equity below it.
    be::AccountPtr top = newAccount(BE_AccountType_Equity, tr("Account|Equity"), tr("Account|Equity Accounts"), 0);
    const uint32_t mainId = BE_Account_Tree_GetMainCommodityId(tree);
    // A tree without a main commodity reports 0; the top account then takes the commodity of the
    // first equity account made below it.
    BE_Account_SetPrimaryCommodityId(top.get(), mainId != 0 ? mainId : commodityId);
    equity = storeInTree(book, tree, nullptr, std::move(top), lock);
    if (!equity) return nullptr;
  }
  be::AccountPtr account = newAccount(BE_AccountType_AutoEquity, equityName(commodity).c_str(),
                                  tr("Automatic Equity Account"), 0);
  BE_Account_SetPrimaryCommodityId(account.get(), commodityId);
  return storeInTree(book, tree, equity, std::move(account), lock);
}
