#pragma once
// The fields of ZV_TRANSACTION, one line each: accessor stem and the name the field has in
// configuration trees and csv profiles. The accessors, the copy and the stored form are all
// made from these tables.

// Texts (copied by the setters; an empty text is the same as none).
#define ZV_TRANSACTION_TEXT_FIELDS(X)               \
  X(LocalCountry, localCountry)                     \
  X(LocalBankCode, localBankCode)                   \
  X(LocalAccountNumber, localAccountNumber)         \
  X(LocalIban, localIban)                           \
  X(LocalBic, localBic)                             \
  X(LocalName, localName)                           \
  X(RemoteCountry, remoteCountry)                   \
  X(RemoteBankCode, remoteBankCode)                 \
  X(RemoteAccountNumber, remoteAccountNumber)       \
  X(RemoteIban, remoteIban)                         \
  X(RemoteBic, remoteBic)                           \
  X(RemoteName, remoteName)                         \
  X(UltimateDebtor, ultimateDebtor)                 \
  X(UltimateCreditor, ultimateCreditor)             \
  X(FiId, fiId)                                     \
  X(Primanota, primanota)                           \
  X(TransactionText, transactionText)               \
  X(CustomerReference, customerReference)           \
  X(BankReference, bankReference)                   \
  X(Purpose, purpose)                               \
  X(Category, category)                             \
  X(EndToEndReference, endToEndReference)           \
  X(UnitId, unitId)

// Signed integers, 0 when unset.
#define ZV_TRANSACTION_INT_FIELDS(X) \
  X(Type, type)                      \
  X(SubType, subType)                \
  X(Command, command)                \
  X(Status, status)                  \
  X(TextKey, textKey)                \
  X(Period, period)                  \
  X(Cycle, cycle)                    \
  X(ExecutionDay, executionDay)

// Unsigned 32-bit ids, 0 when unset.
#define ZV_TRANSACTION_UINT32_FIELDS(X)   \
  X(UniqueId, uniqueId)                   \
  X(UniqueAccountId, uniqueAccountId)     \
  X(IdForApplication, idForApplication)   \
  X(SessionId, sessionId)                 \
  X(GroupId, groupId)

// Days (VELK_DATE, copied by the setters; NULL clears).
#define ZV_TRANSACTION_DATE_FIELDS(X) \
  X(Date, date)                       \
  X(ValutaDate, valutaDate)           \
  X(FirstDate, firstDate)             \
  X(LastDate, lastDate)               \
  X(NextDate, nextDate)

// Amounts (ZV_VALUE with currency, copied by the setters; NULL clears).
#define ZV_TRANSACTION_VALUE_FIELDS(X) \
  X(Value, value)                      \
  X(Units, units)                      \
  X(UnitPriceValue, unitPriceValue)    \
  X(Fees, fees)                        \
  X(Taxes, taxes)
