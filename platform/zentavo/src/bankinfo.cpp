// Bank information records and their lists.
#include <zentavo/bankinfo.h>

#include "common.h"
#include "owning_chain.h"

#include <zentavo/holders.h>

// One field-list macro expands into the string members here and into their accessors further down,
// so both stay in step; a list owns its records through a chain that releases them with
// ZV_BankInfo_free.
struct ZV_BANKINFO {
#define ZV_BANKINFO_MEMBER(Name, key) std::string key;
  ZV_BANKINFO_TEXT_FIELDS(ZV_BANKINFO_MEMBER)
#undef ZV_BANKINFO_MEMBER
  ZV_BANKINFO *next = nullptr;  // set while in a list
};

struct ZV_BANKINFO_LIST {
  zv::OwningChain<ZV_BANKINFO, ZV_BankInfo_free> entries;
};

ZV_DEFINE_CHAIN_RECORD(ZV_BankInfo, ZV_BANKINFO)

#define ZV_DEFINE_BANKINFO_TEXT(Name, key) ZV_DEFINE_TEXT_ACCESSORS(ZV_BankInfo, ZV_BANKINFO, Name, key)
ZV_BANKINFO_TEXT_FIELDS(ZV_DEFINE_BANKINFO_TEXT)
#undef ZV_DEFINE_BANKINFO_TEXT

ZV_DEFINE_CHAIN_LIST(ZV_BankInfo, ZV_BANKINFO, ZV_BANKINFO_LIST)
