#pragma once
// Accounts that statement booking creates on its way: the asset accounts of bank accounts
// (with their group accounts) and the automatic equity accounts.
#include <cstdint>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_commodity.h>

namespace be_stm {

// The commodity whose code, else symbol, equals text (ASCII case ignored), or NULL.
BE_COMMODITY *commodityByCodeOrSymbol(const BE_COMMODITY_LIST *commodities, const char *text);
// The asset account of the bank account in commodityId (a member of tree), created with its
// parents when missing; NULL on failure.
BE_ACCOUNT *getBankAssetAccount(BE_BOOK *book, BE_ACCOUNT_TREE *tree, const BE_COMMODITY_LIST *commodities,
                                const BE_BANKACCOUNT *bankAccount, uint32_t commodityId, int lock);
// Stores account and, when it has a primary commodity, a zero opening-balance transaction
// against the commodity's automatic equity account. 0 or the code.
int addAccountWithOpeningBalance(BE_BOOK *book, BE_ACCOUNT_TREE *tree, int tableType,
                                 BE_ACCOUNT *account, int lock);
}  // namespace be_stm
