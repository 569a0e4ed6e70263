// Partner lookup for statements: search by bank data and name, preparation of new partners,
// storing, and the assignment over a list of statements.
#include "engine/lib/business/be_partner_lookup.h"

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>
#include <velkano/logger.h>
#include <zentavo/bankinfo.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

namespace {

using be_stm::skipZeros;

constexpr int kPartnerTable = BE_BOOK_TABLE_TYPE_PARTNER;
constexpr int kPartnerGroupTable = BE_BOOK_TABLE_TYPE_PARTNERGROUP;
constexpr int kAutoGroupType = 1;
constexpr uint32_t kChanged = 1;  // runtime flag 1: changed in memory, still to be stored

// A statement without a currency counts as EUR, both for new bank accounts and for choosing a
// partner's commodity.
const char *currencyOf(const BE_STATEMENT *st) {
  return be_stm::hasText(BE_Statement_GetCurrency(st)) ? BE_Statement_GetCurrency(st) : "EUR";
}

bool hasRemoteBankData(const BE_STATEMENT *st) {
  return be_stm::hasText(BE_Statement_GetRemoteBankCode(st)) || be_stm::hasText(BE_Statement_GetRemoteAccountNumber(st)) ||
         be_stm::hasText(BE_Statement_GetRemoteIban(st));
}

// Walks the partners in list order and returns the first one with a bank account that satisfies
// pred, so the list order decides between several matches. Partners without an account list are
// passed over. The result still belongs to the list.
template <typename Pred>
BE_PARTNER *findByBankAccount(BE_PARTNER_LIST *partners, Pred pred) {
  for (BE_PARTNER *p = BE_Partner_List_First(partners); p; p = BE_Partner_List_Next(p)) {
    BE_BANKACCOUNT_LIST *accounts = BE_Partner_GetBankAccountList(p);
    for (BE_BANKACCOUNT *ba = accounts ? BE_BankAccount_List_First(accounts) : nullptr; ba;
         ba = BE_BankAccount_List_Next(ba))
      if (pred(ba)) return p;
  }
  return nullptr;
}

// A new bank account from the statement's remote data, with the bank's BIC and name when
// the banking layer knows the bank.
BE_BANKACCOUNT *bankAccountFrom(ZV_BANKING *banking, const BE_STATEMENT *st) {
  // The caller owns the new account until addBankAccount puts it into a partner's list. No owner
  // id is set here, because a partner just being made has none yet; for a found partner the caller
  // sets it.
  BE_BANKACCOUNT *ba = BE_BankAccount_new();
  BE_BankAccount_SetBankCode(ba, BE_Statement_GetRemoteBankCode(st));
  BE_BankAccount_SetAccountNumber(ba, BE_Statement_GetRemoteAccountNumber(st));
  BE_BankAccount_SetBic(ba, BE_Statement_GetRemoteBic(st));
  BE_BankAccount_SetIban(ba, BE_Statement_GetRemoteIban(st));
  BE_BankAccount_SetRuntimeFlags(ba, kChanged);
  BE_BankAccount_SetCurrency(ba, currencyOf(st));
  BE_BankAccount_SetOwnerType(ba, kPartnerTable);
  const char *bankCode = BE_Statement_GetRemoteBankCode(st);
  if (banking && be_stm::hasText(bankCode)) {
    // The statement's local country stands in for the remote bank's country in the bank lookup,
    // with "de" when it is empty.
    const char *country = be_stm::hasText(BE_Statement_GetLocalCountry(st)) ? BE_Statement_GetLocalCountry(st) : "de";
    zv::BankInfoPtr info(ZV_Banking_GetBankInfo(banking, country, nullptr, bankCode));
    if (info) {
      // The BIC from the bank lookup replaces the statement's, but only when it has text, so an
      // incomplete bank record does not erase what the statement brought.
      if (be_stm::hasText(ZV_BankInfo_GetBic(info.get()))) BE_BankAccount_SetBic(ba, ZV_BankInfo_GetBic(info.get()));
      if (be_stm::hasText(ZV_BankInfo_GetBankName(info.get())))
        BE_BankAccount_SetBankName(ba, ZV_BankInfo_GetBankName(info.get()));
    }
  }
  return ba;
}

void addBankAccount(BE_PARTNER *partner, BE_BANKACCOUNT *ba) {
  // The list is made on first use, since a new partner may come without one.
  if (!BE_Partner_GetBankAccountList(partner)) BE_Partner_SetBankAccountList(partner, BE_BankAccount_List_new());
  BE_BankAccount_List_Add(ba, BE_Partner_GetBankAccountList(partner));
  // Without this mark storePartner would return early for a found partner and the new account
  // would stay in memory only.
  BE_Partner_AddRuntimeFlags(partner, kChanged);
}

void setCommodity(BE_PARTNER *partner, const BE_STATEMENT *st, BE_COMMODITY_LIST *commodities) {
  // With no commodity list, or a currency the list does not hold, the partner stays as it is and
  // is not marked as changed.
  const BE_COMMODITY *c = commodities ? BE_Commodity_List_GetByCode(commodities, currencyOf(st)) : nullptr;
  if (!c) return;
  BE_Partner_SetCommodityId(partner, BE_Commodity_GetId(c));
  BE_Partner_AddRuntimeFlags(partner, kChanged);
}

// The first group of type 1 depth-first, else a new one stored at once and added to the tree.
int autoGroupId(BE_BOOK *book, BE_GROUP_TREE *groupTree, int lock, uint32_t &groupId) {
  for (BE_GROUP *g = BE_Group_Tree_GetFirst(groupTree); g; g = BE_Group_Tree_GetBelow(g))
    if (BE_Group_GetType(g) == kAutoGroupType) {
      groupId = BE_Group_GetId(g);
      return 0;
    }
  be::GroupPtr group(BE_Group_new());
  BE_Group_SetType(group.get(), kAutoGroupType);
  BE_Group_SetName(group.get(), be_stm::tr("PartnerGroup|auto"));
  BE_Group_SetDescription(group.get(), be_stm::tr("PartnerGroup|automatically generated partners"));
  // The group is stored before its id is read and before it joins the tree, so a failed store
  // leaves the tree untouched and the holder still owns the group.
  int rv = BE_Book_AddGroup(book, kPartnerGroupTable, group.get(), lock);
  if (rv < 0) return rv;
  groupId = BE_Group_GetId(group.get());
  // The tree takes the group over. Later calls with the same tree find it in the loop above, so
  // one run over many statements makes at most one such group.
  BE_Group_Tree_Add(groupTree, group.release());
  return 0;
}

// The lists one run works on. The holders own them, so a partner found in them may be used only
// while this object lives, unless it is taken off its list first.
struct WorkingSets {
  be::GroupTreePtr groups{BE_Group_Tree_new()};
  be::PartnerListPtr partners{BE_Partner_List_new()};
  be::CommodityListPtr commodities{BE_Commodity_List_new()};
};

// Reads groups, partners and currencies in that order; a negative code keeps the later reads from
// running.
int readWorkingSets(BE_BOOK *book, WorkingSets &sets) {
  int rv = BE_Book_ReadGroupTree(book, kPartnerGroupTable, sets.groups.get());
  if (rv >= 0) rv = BE_Book_ReadPartnerList(book, kPartnerTable, sets.partners.get());
  for (BE_PARTNER *p = BE_Partner_List_First(sets.partners.get()); rv >= 0 && p; p = BE_Partner_List_Next(p))
    rv = BE_Book_ReadPartnerSubObjects(book, p);
  if (rv >= 0) rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, sets.commodities.get());
  if (rv == VELK_ERROR_NOT_FOUND) rv = 0;
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the currencies (%d)", rv);
  return rv;
}

// Stores a new or changed partner; the caller holds the edit. A found partner gains only
// what the statement brought: its new bank accounts and, when the stored partner has none,
// the commodity. These go onto the version stored now, so that what another program stored
// since the list was read stays.
int storePartner(BE_BOOK *book, BE_PARTNER *partner) {
  // Id 0 means the partner was never stored, so it is stored whole. The lock argument is 0 here
  // and in the calls below because the caller already holds the edit.
  if (BE_Partner_GetId(partner) == 0) return BE_Book_ApplyPartner(book, partner, nullptr, 0);
  // A found partner that gained nothing needs neither a read nor a write.
  if (!(BE_Partner_GetRuntimeFlags(partner) & kChanged)) return 0;
  BE_PARTNER *read = nullptr;
  int rv = BE_Book_ReadPartner(book, kPartnerTable, BE_Partner_GetId(partner), &read);
  if (rv < 0) return rv;
  be::PartnerPtr stored(read);
  const BE_BANKACCOUNT_LIST *accounts = BE_Partner_GetBankAccountList(partner);
  for (BE_BANKACCOUNT *ba = accounts ? BE_BankAccount_List_First(accounts) : nullptr; ba;
       ba = BE_BankAccount_List_Next(ba)) {
    // An account with an id is already in the book; only those made from a statement still have 0.
    if (BE_BankAccount_GetId(ba) != 0) continue;
    BE_BankAccount_SetOwnerType(ba, kPartnerTable);
    // Set again just before storing, so that the account names the partner's stored id whichever
    // path added it.
    BE_BankAccount_SetOwnerId(ba, BE_Partner_GetId(partner));
    rv = BE_Book_AddBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 0);
    if (rv < 0) return rv;
  }
  // Both conditions matter: a commodity set in the book in the meantime wins, and there is nothing
  // to write when the partner in memory has none either.
  if (BE_Partner_GetCommodityId(stored.get()) == 0 && BE_Partner_GetCommodityId(partner) != 0) {
    BE_Partner_SetCommodityId(stored.get(), BE_Partner_GetCommodityId(partner));
    // Writes the freshly read record, not the one from the list, whose other fields may be out of
    // date.
    return BE_Book_WritePartner(book, kPartnerTable, stored.get(), 0);
  }
  return 0;
}

// Gives the stored statement its partner (the one st names), on the statement as the book
// holds it inside the caller's edit: the caller's list may have been read before the edit,
// and what another program stored in a statement since stays. One that has a partner by now
// or is gone is left as it is.
int storePartnerId(BE_BOOK *book, int tableType, const BE_STATEMENT *st) {
  BE_STATEMENT *read = nullptr;
  int rv = BE_Book_ReadStatement(book, tableType, BE_Statement_GetId(st), &read);
  // The holder takes the record before the code is looked at, so each return below frees it.
  be::StatementPtr stored(read);
  // A statement that is gone is no error; returning 0 lets the run over the other statements go
  // on.
  if (rv == VELK_ERROR_NOT_FOUND || (rv >= 0 && !stored)) return 0;
  if (rv < 0) return rv;
  if (BE_Statement_GetPartnerId(stored.get()) != 0) return 0;
  BE_Statement_SetPartnerId(stored.get(), BE_Statement_GetPartnerId(st));
  return BE_Book_WriteStatement(book, tableType, stored.get(), 0);
}

}  // namespace

// Tries three ways, from the most to the least specific, and returns which one matched: 1 for bank
// code with account number, 2 for IBAN, 3 for the name. Otherwise it returns VELK_ERROR_NOT_FOUND.
// partnerOut is written only on a match, so callers should preset it. The partner still belongs to
// the list.
int BE_StatementImport_FindPartnerForStatement(const BE_STATEMENT *st, BE_PARTNER_LIST *partners,
                                               BE_PARTNER **partnerOut) {
  const char *bankCode = skipZeros(BE_Statement_GetRemoteBankCode(st));
  const char *number = skipZeros(BE_Statement_GetRemoteAccountNumber(st));
  BE_PARTNER *p = findByBankAccount(partners, [&](const BE_BANKACCOUNT *ba) {
    // Accounts lacking a number or a bank code are passed over even when the statement lacks them
    // too; otherwise two empty values would count as equal. Both sides go through skipZeros, so
    // they are compared in the same form.
    return be_stm::hasText(BE_BankAccount_GetAccountNumber(ba)) && be_stm::hasText(BE_BankAccount_GetBankCode(ba)) &&
           be_stm::equalNoCase(skipZeros(BE_BankAccount_GetBankCode(ba)), bankCode) &&
           be_stm::equalNoCase(skipZeros(BE_BankAccount_GetAccountNumber(ba)), number);
  });
  if (p) {
    *partnerOut = p;
    return 1;
  }
  const char *iban = BE_Statement_GetRemoteIban(st);
  // A statement without an IBAN skips this step and goes on to the name.
  if (be_stm::hasText(iban)) {
    p = findByBankAccount(partners, [&](const BE_BANKACCOUNT *ba) {
      return be_stm::hasText(BE_BankAccount_GetIban(ba)) && be_stm::equalNoCase(BE_BankAccount_GetIban(ba), iban);
    });
    if (p) {
      *partnerOut = p;
      return 2;
    }
  }
  const char *name = BE_Statement_GetRemoteName(st);
  if (!be_stm::hasText(name)) return VELK_ERROR_NOT_FOUND;
  // The whole remote name is compared with the last name field, which is also where a new
  // partner's name is put, so a partner made from one statement is found again by the next with
  // that name.
  for (p = BE_Partner_List_First(partners); p; p = BE_Partner_List_Next(p))
    if (be_stm::hasText(BE_Partner_GetLastName(p)) && be_stm::equalNoCase(BE_Partner_GetLastName(p), name)) {
      *partnerOut = p;
      return 3;
    }
  return VELK_ERROR_NOT_FOUND;
}

// Finds the partner or prepares a new one in partnerList, without storing the partner itself; only
// a missing group is stored at once, which is what book and lock are for. Returns 1 to 3 as the
// search does, 0 when nothing was found, or a negative code. With 0, partnerOut is either the new
// partner or null, so callers must test the pointer as well.
int BE_StatementImport_GetPartnerForStatementNoCreate(BE_BOOK *book, ZV_BANKING *banking, BE_STATEMENT *st,
                                                      BE_COMMODITY_LIST *commodityList, BE_GROUP_TREE *groupTree,
                                                      BE_PARTNER_LIST *partnerList, BE_PARTNER **partnerOut,
                                                      int lock) {
  *partnerOut = nullptr;
  BE_PARTNER *found = nullptr;
  const int how = BE_StatementImport_FindPartnerForStatement(st, partnerList, &found);
  if (how < 0) {
    // Without a name there is nothing to call a new partner: 0 goes back with partnerOut still
    // null.
    if (!be_stm::hasText(BE_Statement_GetRemoteName(st))) return 0;
    VELK_LOG_INFO(BE_LOGDOMAIN, "Adding partner [%s]", BE_Statement_GetRemoteName(st));
    uint32_t groupId = 0;
    // The group comes first because the partner needs its id; if this fails, no partner has been
    // made and the list is unchanged.
    int rv = autoGroupId(book, groupTree, lock, groupId);
    if (rv < 0) return rv;
    be::PartnerPtr partner(BE_Partner_new());
    BE_Partner_SetLastName(partner.get(), BE_Statement_GetRemoteName(st));
    BE_Partner_SetGroupId(partner.get(), groupId);
    if (hasRemoteBankData(st)) addBankAccount(partner.get(), bankAccountFrom(banking, st));
    setCommodity(partner.get(), st, commodityList);
    *partnerOut = partner.get();
    // The list now owns the partner, and the next statement searched against this list can match
    // it before it is stored.
    BE_Partner_List_Add(partner.release(), partnerList);
    return 0;
  }
  // Only a match by name can bring unknown bank data; ways 1 and 2 matched an account the partner
  // already has. Example: a partner known by name gets a payment from a new account, which is
  // added here, and a later statement from it can match by account.
  if (how == 3 && hasRemoteBankData(st)) {
    BE_BANKACCOUNT *ba = bankAccountFrom(banking, st);
    BE_BankAccount_SetOwnerId(ba, BE_Partner_GetId(found));
    addBankAccount(found, ba);
  }
  // A commodity the partner already has is kept, even when the statement is in another currency.
  if (BE_Partner_GetCommodityId(found) == 0) setCommodity(found, st, commodityList);
  *partnerOut = found;
  return how;
}

// Finds or makes the partner and stores it within one edit: begin, search, store, finish.
// partnerOut is written only after finish has succeeded; on success the partner remains in
// partnerList, which owns it. VELK_ERROR_NO_DATA means that nothing matched and the statement has
// no remote name.
int BE_StatementImport_GetPartnerForStatement(BE_BOOK *book, ZV_BANKING *banking, BE_STATEMENT *st,
                                              BE_COMMODITY_LIST *commodityList, BE_GROUP_TREE *groupTree,
                                              BE_PARTNER_LIST *partnerList, BE_PARTNER **partnerOut, int lock) {
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0) return rv;
  BE_PARTNER *partner = nullptr;
  // Lock 0, since the edit begun above already covers a group stored on the way.
  rv = BE_StatementImport_GetPartnerForStatementNoCreate(book, banking, st, commodityList, groupTree, partnerList,
                                                         &partner, 0);
  if (rv < 0) return rv;
  if (!partner) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No partner found and none created");
    return VELK_ERROR_NO_DATA;
  }
  // Null was ruled out above, so 0 can only mean a new partner. It is noted now because the next
  // line reuses rv.
  const bool created = rv == 0;
  rv = storePartner(book, partner);
  if (rv >= 0) rv = edit.finish();
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store the partner found (%d)", rv);
    edit.abort();
    // Only the partner made here is dropped; a found one stays the list's (its changes
    // keep their mark, still to be stored).
    if (created) {
      // It must leave the list before it is freed, or the list would keep a pointer to freed
      // memory.
      BE_Partner_List_Del(partner);
      BE_Partner_free(partner);
    }
    return rv;
  }
  *partnerOut = partner;
  return 0;
}

// Gives each statement that has no partner yet one, found or newly made, all inside one outer
// edit; the calls below therefore pass lock 0. The working sets are shared by the whole run, so a
// partner, account or group made for one statement serves the following ones.
int BE_StatementImport_AssignPartnersToStatements(BE_BOOK *book, ZV_BANKING *banking, int tableType,
                                                  BE_STATEMENT_LIST *statementList, int lock) {
  be::EditGuard edit(book, lock);
  int rv = edit.begin();
  if (rv < 0) return rv;
  WorkingSets sets;
  // Read after the edit has begun, so the search works on what the book holds within it.
  rv = readWorkingSets(book, sets);
  if (rv < 0) return rv;
  for (BE_STATEMENT *st = BE_Statement_List_First(statementList); st; st = BE_Statement_List_Next(st)) {
    // An existing assignment is never replaced, so a repeated run handles only what is still open.
    if (BE_Statement_GetPartnerId(st) != 0) continue;
    BE_PARTNER *partner = nullptr;
    rv = BE_StatementImport_GetPartnerForStatement(book, banking, st, sets.commodities.get(), sets.groups.get(),
                                                   sets.partners.get(), &partner, 0);
    // Tested before the general error check, because this code would otherwise end the run at the
    // first statement without a name.
    if (rv == VELK_ERROR_NO_DATA) {
      // No counterpart (fees, interest): nothing to assign.
      VELK_LOG_INFO(BE_LOGDOMAIN, "No partner for statement %u, skipped", BE_Statement_GetId(st));
      continue;
    }
    if (rv < 0) return rv;
    // The partner was stored by the call above, so a new one has its id by now.
    BE_Statement_SetPartnerId(st, BE_Partner_GetId(partner));
    BE_Statement_AddRuntimeFlags(st, BE_STATEMENT_RTFLAGS_MODIFIED);
    // A statement with id 0 is not in the book yet; it carries the partner id and the modified
    // flag in memory only.
    if (BE_Statement_GetId(st) != 0) {
      rv = storePartnerId(book, tableType, st);
      if (rv < 0) return rv;
    }
  }
  // Reached only when no statement failed; a failing finish is reported to the caller.
  return edit.finish();
}

// Reads its own working sets for a single statement and hands the partner over to the caller, who
// must free it. The partner is not stored: it may be new, or a found one with a bank account or
// commodity that is still only in memory. The return value is 0 for both cases.
int BE_StatementImport_GetPartnerForStatementSimple(BE_BOOK *book, ZV_BANKING *banking, int, BE_STATEMENT *st,
                                                    BE_PARTNER **partnerOut, int lock) {
  WorkingSets sets;
  int rv = readWorkingSets(book, sets);
  if (rv < 0) return rv;
  BE_PARTNER *partner = nullptr;
  // No edit is opened here, so the caller's lock is passed on for storing a missing group.
  rv = BE_StatementImport_GetPartnerForStatementNoCreate(book, banking, st, sets.commodities.get(), sets.groups.get(),
                                                         sets.partners.get(), &partner, lock);
  if (rv < 0) return rv;
  if (!partner) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No partner created");
    return VELK_ERROR_NO_DATA;
  }
  // The working sets end with this function, so the partner is taken off its list to outlive them.
  BE_Partner_List_Del(partner);
  *partnerOut = partner;
  return 0;
}
