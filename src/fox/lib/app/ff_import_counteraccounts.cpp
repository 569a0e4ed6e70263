/*
 * Gives proposed transactions a counter account in two passes. The book's rules run first over the
 * whole list; the second pass then looks at two-split proposals that still carry no assignment
 * flag and books them on the account of the statement's partner. That order lets a rule win over
 * the partner, because the second pass skips splits already flagged.
 */
#include <app/ff_import_counteraccounts.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/business/be_partner_lookup.h>
#include <engine/lib/statements/be_stm_book.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>

namespace {

// The book's partners with their bank accounts, which the search compares.
int readPartners(BE_BOOK *book, BE_PARTNER_LIST *partners) {
  int rv = BE_Book_ReadPartnerList(book, BE_BOOK_TABLE_TYPE_PARTNER, partners);
  for (BE_PARTNER *p = BE_Partner_List_First(partners); rv >= 0 && p; p = BE_Partner_List_Next(p))
    rv = BE_Book_ReadPartnerSubObjects(book, p);
  // A book without partners is no failure: the caller goes on and the search simply finds nobody.
  return rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

// The statement's own partner, else the one its counterpart's bank data or name finds.
BE_PARTNER *partnerOf(const BE_STATEMENT *st, BE_PARTNER_LIST *partners) {
  // A partner id set on the statement decides alone; the search is not tried even if the list
  // lacks that id.
  if (BE_Statement_GetPartnerId(st) != 0) return BE_Partner_List_GetById(partners, BE_Statement_GetPartnerId(st));
  BE_PARTNER *found = nullptr;
  // Only a positive result counts as a match, so a failed search is treated like no partner.
  return BE_StatementImport_FindPartnerForStatement(st, partners, &found) > 0 ? found : nullptr;
}

// The partner's account for money received (receivable) or paid (payable), when the book
// holds it in the split's commodity; 0 otherwise.
uint32_t partnerAccount(const BE_PARTNER *partner, const BE_STATEMENT *st, const BE_SPLIT *split,
                        BE_ACCOUNT_LIST *accounts) {
  const STV_VALUE *value = BE_Statement_GetValue(st);
  if (value == nullptr || STV_Value_IsZero(value)) return 0;
  // The sign picks the side: -50 was paid and takes the payable account, +50 was received and
  // takes the receivable one. Zero has no side and was turned away above.
  const uint32_t id = STV_Value_IsNegative(value) ? BE_Partner_GetPayableAccountId(partner)
                                                  : BE_Partner_GetReceivableAccountId(partner);
  const BE_ACCOUNT *account = id ? BE_Account_List_GetById(accounts, id) : nullptr;
  if (account == nullptr || BE_Account_GetPrimaryCommodityId(account) != BE_Split_GetCommodityId(split)) return 0;
  return id;
}

}  // namespace

BE_SPLIT *FF_CounterSplit(const BE_TRANSACTION *transaction) {
  BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(transaction);
  for (BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s))
    if (!(BE_Split_GetRuntimeFlags(s) & BE_SPLIT_RTFLAGS_FIXED)) return s;
  return nullptr;
}

int FF_AssignCounterAccounts(BE_BOOK *book, BE_TRANSACTION_LIST *transactions) {
  // Returns before anything is read from the book when there is nothing to assign.
  if (BE_Transaction_List_GetCount(transactions) == 0) return 0;
  be::RuleListPtr rules(BE_Statement2Transaction_ReadAndPrepareMatchRules(book));
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); rules && t; t = BE_Transaction_List_Next(t))
    BE_Statement2Transaction_MatchTransaction(book, rules.get(), t);

  // partnerOf returns pointers into this list, so it must outlive the loop below.
  be::PartnerListPtr partners(BE_Partner_List_new());
  be::AccountListPtr accounts(BE_Account_List_new());
  int rv = readPartners(book, partners.get());
  if (rv >= 0) rv = BE_Book_ReadAccountList(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the accounts (%d)", rv);
    return rv;
  }
  for (BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    BE_SPLIT *split = FF_CounterSplit(t);
    const BE_STATEMENT *st = BE_Transaction_GetStatement(t);
    // Only a plain two-split proposal that nothing assigned yet is given the partner's account.
    if (split == nullptr || st == nullptr || BE_Split_List_GetCount(BE_Transaction_GetSplitList(t)) != 2 ||
        (BE_Split_GetRuntimeFlags(split) & BE_SPLIT_RTFLAGS_ASSIGN_MASK) != 0)
      continue;
    const BE_PARTNER *partner = partnerOf(st, partners.get());
    const uint32_t accountId = partner ? partnerAccount(partner, st, split, accounts.get()) : 0;
    if (accountId == 0) continue;
    BE_Split_SetAccountId(split, accountId);
    // Clears the old assignment bits before setting the new one, and keeps the other runtime
    // flags, such as the one FF_CounterSplit tests.
    BE_Split_SetRuntimeFlags(
        split, (BE_Split_GetRuntimeFlags(split) & ~BE_SPLIT_RTFLAGS_ASSIGN_MASK) | BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN);
  }
  return 0;
}
