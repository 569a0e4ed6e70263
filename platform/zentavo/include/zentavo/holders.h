#pragma once
// Owning holders for the banking layer's objects: each frees what it holds with the
// type's own _free function when it goes out of scope.
#include <velkano/holders.h>
#include <zentavo/zentavo.h>

namespace zv {

using AccountSpecPtr = velk::Owned<ZV_ACCOUNTSPEC, ZV_AccountSpec_free>;
using AccountSpecListPtr = velk::Owned<ZV_ACCOUNTSPEC_LIST, ZV_AccountSpec_List_free>;
using BalancePtr = velk::Owned<ZV_BALANCE, ZV_Balance_free>;
using BalanceListPtr = velk::Owned<ZV_BALANCE_LIST, ZV_Balance_List_free>;
using BankInfoPtr = velk::Owned<ZV_BANKINFO, ZV_BankInfo_free>;
using BankInfoListPtr = velk::Owned<ZV_BANKINFO_LIST, ZV_BankInfo_List_free>;
using BankingPtr = velk::Owned<ZV_BANKING, ZV_Banking_free>;
using ContextPtr = velk::Owned<ZV_IMEXPORTER_CONTEXT, ZV_ImExporterContext_free>;
using TransactionPtr = velk::Owned<ZV_TRANSACTION, ZV_Transaction_free>;
using TransactionListPtr = velk::Owned<ZV_TRANSACTION_LIST, ZV_Transaction_List_free>;
using TransactionList2Ptr = velk::Owned<ZV_TRANSACTION_LIST2, ZV_Transaction_List2_free>;
using TransactionLimitsPtr = velk::Owned<ZV_TRANSACTIONLIMITS, ZV_TransactionLimits_free>;
using UserPtr = velk::Owned<ZV_USER, ZV_User_free>;
using UserListPtr = velk::Owned<ZV_USER_LIST, ZV_User_List_free>;
using ValuePtr = velk::Owned<ZV_VALUE, ZV_Value_free>;

}  // namespace zv
