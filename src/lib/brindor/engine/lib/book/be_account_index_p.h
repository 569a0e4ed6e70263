#pragma once
// Accounts of a tree by id, with their paths made once per account: for loops over many
// splits that would otherwise search the tree (and build the path) once per split.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <velkano/buffer.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_account_fns.h"

namespace be_book_detail {

// The account's path from the top of its tree ("Expenses/Car").
inline std::string accountPathOf(const BE_ACCOUNT *account) {
  velk::BufferPtr buf(VELK_Buffer_new(NULL, 128, 0, 0));
  BE_Account_PathToBuffer(account, buf.get());
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

class AccountIndex {
public:
  explicit AccountIndex(const BE_ACCOUNT_TREE *tree) {
    // Depth-first, first one wins: the same account as BE_Account_Tree_GetById finds.
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a))
      byId_.emplace(BE_Account_GetId(a), a);
  }
  BE_ACCOUNT *find(uint32_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  const std::string &path(const BE_ACCOUNT *account) {
    auto it = paths_.find(account);
    if (it != paths_.end())
      return it->second;
    return paths_.emplace(account, accountPathOf(account)).first->second;
  }

private:
  std::unordered_map<uint32_t, BE_ACCOUNT *> byId_;
  std::unordered_map<const BE_ACCOUNT *, std::string> paths_;
};

}  // namespace be_book_detail
