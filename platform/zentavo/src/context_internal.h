#pragma once
// Layout of import/export contexts and their account infos.
#include <zentavo/balance.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include "common.h"
#include "owning_chain.h"

#include <memory>
#include <string>
#include <zentavo/holders.h>

struct ZV_IMEXPORTER_ACCOUNTINFO {
  uint32_t accountId = 0;
  int accountType = 0;
#define ZV_INFO_MEMBER(Name, key) std::string key;
  ZV_ACCOUNTINFO_TEXT_FIELDS(ZV_INFO_MEMBER)
#undef ZV_INFO_MEMBER
  zv::TransactionListPtr transactions{
      ZV_Transaction_List_new()};
  zv::BalanceListPtr balances{ZV_Balance_List_new()};
  ZV_IMEXPORTER_ACCOUNTINFO *next = nullptr;  // the following info of the same context
};

namespace zv {
inline void deleteAccountInfo(ZV_IMEXPORTER_ACCOUNTINFO *info) {
  delete info;
}
}  // namespace zv

struct ZV_IMEXPORTER_CONTEXT {
  zv::OwningChain<ZV_IMEXPORTER_ACCOUNTINFO, zv::deleteAccountInfo> infos;
};
