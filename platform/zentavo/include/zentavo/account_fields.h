#pragma once
// The texts that name an online account, one line each: accessor stem and the name the field
// has in configuration trees. Account specs (accountspec.h) carry them after their country,
// the account infos of import contexts (imexporter.h) as they are.
#define ZV_ACCOUNT_TEXT_FIELDS(X)     \
  X(BankCode, bankCode)               \
  X(AccountNumber, accountNumber)     \
  X(Iban, iban)                       \
  X(Bic, bic)                         \
  X(BankName, bankName)               \
  X(AccountName, accountName)         \
  X(OwnerName, ownerName)             \
  X(Currency, currency)
