#pragma once
// Layout of ZV_TRANSACTION and ZV_TRANSACTION_LIST (an intrusive doubly linked list, so that
// a transaction finds its successor without its list).
#include <zentavo/transaction.h>

#include "common.h"
#include "value_holder.h"

#include <string>

struct ZV_TRANSACTION {
  int refCount = 1;
  ZV_TRANSACTION_LIST *list = nullptr;
  ZV_TRANSACTION *prev = nullptr;
  ZV_TRANSACTION *next = nullptr;
  int sourceLine = 0;  // line of the file the transaction was read from; 0 when unknown
#define ZV_MEMBER_TEXT(Name, key) std::string key;
#define ZV_MEMBER_INT(Name, key) int key = 0;
#define ZV_MEMBER_UINT32(Name, key) uint32_t key = 0;
#define ZV_MEMBER_DATE(Name, key) velk::DatePtr key;
#define ZV_MEMBER_VALUE(Name, key) zv::ValuePtr key;
  ZV_TRANSACTION_TEXT_FIELDS(ZV_MEMBER_TEXT)
  ZV_TRANSACTION_INT_FIELDS(ZV_MEMBER_INT)
  ZV_TRANSACTION_UINT32_FIELDS(ZV_MEMBER_UINT32)
  ZV_TRANSACTION_DATE_FIELDS(ZV_MEMBER_DATE)
  ZV_TRANSACTION_VALUE_FIELDS(ZV_MEMBER_VALUE)
#undef ZV_MEMBER_TEXT
#undef ZV_MEMBER_INT
#undef ZV_MEMBER_UINT32
#undef ZV_MEMBER_DATE
#undef ZV_MEMBER_VALUE
};

struct ZV_TRANSACTION_LIST {
  ZV_TRANSACTION *first = nullptr;
  ZV_TRANSACTION *last = nullptr;
  uint32_t count = 0;
};

namespace zv {
// Drops the owning list's reference of a transaction already unlinked from it.
void destroyTransaction(ZV_TRANSACTION *t);
}  // namespace zv
