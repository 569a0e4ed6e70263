/*
 * Lists banking jobs under the items of their accounts, each job turned into one line of text. The
 * item's constructor does most of the work: it looks up the command and status codes in tables,
 * composes a sentence for some commands, chooses the bank and account identifiers, and joins the
 * cells into one tab-separated string. That happens once, so a job that changes later does not
 * change its row by itself. Account groups have to be in the tree before addJob looks for them.
 */
#include "views/ff_bankingjobtree.h"
#include "app/ff_text.h"

#include <iterator>

#include <zentavo/value.h>

#include <app/ff_amounttext.h>
#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include "views/ff_treecells.h"

namespace {

struct CodeText {
  int code;
  const char *text;
};

// Entries are found by code and not by position, so their order is free. A command without an
// entry gives an empty "Job Type" cell.
constexpr CodeText kJobTypes[] = {
    {ZV_Transaction_CommandUnknown, "unknown"},
    {ZV_Transaction_CommandNone, "none"},
    {ZV_Transaction_CommandGetBalance, "Get Balance"},
    {ZV_Transaction_CommandGetTransactions, "Get Transactions"},
    {ZV_Transaction_CommandGetStandingOrders, "Get StandingOrders"},
    {ZV_Transaction_CommandGetDatedTransfers, "Get DatedTransfers"},
    {ZV_Transaction_CommandGetSepaStandingOrders, "Get Standing Orders (SEPA)"},
    {ZV_Transaction_CommandLoadCellPhone, "Load Cellphone"},
    {ZV_Transaction_CommandGetEStatements, "Get Electronic Statements"},
    {ZV_Transaction_CommandTransfer, "Transfer"},
    {ZV_Transaction_CommandDebitNote, "Debitnote"},
    {ZV_Transaction_CommandCreateStandingOrder, "Create Standing Order"},
    {ZV_Transaction_CommandModifyStandingOrder, "Modify Standing Order"},
    {ZV_Transaction_CommandDeleteStandingOrder, "Delete Standing Order"},
    {ZV_Transaction_CommandCreateDatedTransfer, "Create Dated Transfer"},
    {ZV_Transaction_CommandModifyDatedTransfer, "Modify Dated Transfer"},
    {ZV_Transaction_CommandDeleteDatedTransfer, "Delete Dated Transfer"},
    {ZV_Transaction_CommandInternalTransfer, "Internal Transfer"},
    {ZV_Transaction_CommandGetDepot, "Get Depot"},
    {ZV_Transaction_CommandSepaTransfer, "Transfer (SEPA)"},
    {ZV_Transaction_CommandSepaDebitNote, "Debitnote (SEPA)"},
    {ZV_Transaction_CommandSepaFlashDebitNote, "Flash Debitnote (SEPA)"},
    {ZV_Transaction_CommandSepaCreateStandingOrder, "Create Standing Order (SEPA)"},
    {ZV_Transaction_CommandSepaModifyStandingOrder, "Modify Standing Order (SEPA)"},
    {ZV_Transaction_CommandSepaDeleteStandingOrder, "Delete Standing Order (SEPA)"},
    {ZV_Transaction_CommandSepaCreateDatedTransfer, "Create Dated Transfer (SEPA)"},
    {ZV_Transaction_CommandSepaModifyDatedTransfer, "Modify Dated Transfer (SEPA)"},
    {ZV_Transaction_CommandSepaDeleteDatedTransfer, "Delete Dated Transfer (SEPA)"},
    {ZV_Transaction_CommandSepaInternalTransfer, "Internal Transfer (SEPA)"},
};

// The whole string, "JobStatus|" included, is the key handed to FF_Tr, so a change before the bar
// also changes which translation is looked up.
constexpr CodeText kStatuses[] = {
    {ZV_Transaction_StatusUnknown, "JobStatus|unknown"},
    {ZV_Transaction_StatusNone, "JobStatus|new"},
    {ZV_Transaction_StatusEnqueued, "JobStatus|enqueued"},
    {ZV_Transaction_StatusSending, "JobStatus|sending"},
    {ZV_Transaction_StatusSent, "JobStatus|sent"},
    {ZV_Transaction_StatusAccepted, "JobStatus|accepted"},
    {ZV_Transaction_StatusRejected, "JobStatus|rejected"},
    {ZV_Transaction_StatusPending, "JobStatus|pending"},
    {ZV_Transaction_StatusAutoReconciled, "JobStatus|reconciled (auto)"},
    {ZV_Transaction_StatusManuallyReconciled, "JobStatus|reconciled (manually)"},
    {ZV_Transaction_StatusRevoked, "JobStatus|revoked"},
    {ZV_Transaction_StatusAborted, "JobStatus|aborted"},
    {ZV_Transaction_StatusError, "JobStatus|error"},
};

// The translated text of code in the table; empty for a code it does not hold.
template <size_t N>
FXString textOf(const CodeText (&table)[N], int code) {
  for (const CodeText &entry : table)
    if (entry.code == code) return FF_Tr(entry.text);
  return FXString();
}

// The first text that is set and not empty, else "".
FXString firstOf(const char *a, const char *b) {
  if (ffHasText(a)) return a;
  return ffHasText(b) ? FXString(b) : FXString();
}

FXString statementRequestText(const ZV_TRANSACTION *job) {
  const VELK_DATE *first = ZV_Transaction_GetFirstDate(job);
  const VELK_DATE *last = ZV_Transaction_GetLastDate(job);
  // Each date is optional, which makes four cases. The date texts are temporaries that live to the
  // end of the full expression, so their text() pointers hold for the formatting but must not be
  // kept beyond it.
  if (first && last)
    return FXStringFormat("Get statements from %s to %s", ffDateText(first).text(), ffDateText(last).text());
  if (first) return FXStringFormat("Get statements from %s on", ffDateText(first).text());
  if (last) return FXStringFormat("Get statements up until %s", ffDateText(last).text());
  return FF_Tr("Get latest statements");
}

// "Transfer <amount> to <recipient>"; without a remote name the recipient is made of the
// two account identifiers (bank code and number, or BIC and IBAN for SEPA).
FXString transferText(const ZV_TRANSACTION *job, bool sepa) {
  FXString recipient;
  if (ffHasText(ZV_Transaction_GetRemoteName(job))) {
    recipient = ZV_Transaction_GetRemoteName(job);
  } else {
    const char *bank = sepa ? ZV_Transaction_GetRemoteBic(job) : ZV_Transaction_GetRemoteBankCode(job);
    const char *account = sepa ? ZV_Transaction_GetRemoteIban(job) : ZV_Transaction_GetRemoteAccountNumber(job);
    // With bank "12345678" and account "99" the recipient reads "12345678/99"; with only one of
    // them it is that one, without the slash.
    if (ffHasText(bank) && ffHasText(account))
      recipient = FXString(bank) + "/" + account;
    else if (ffHasText(bank) || ffHasText(account))
      recipient = firstOf(bank, account);
    else
      recipient = FF_Tr("Unknown recipient!");
  }
  // Stays in place when the job has no value and also when the value gives an empty text, so the
  // sentence has no gap.
  FXString amount = FF_Tr("Unknown amount!");
  if (const ZV_VALUE *value = ZV_Transaction_GetValue(job)) {
    const FXString text = ffAmountText(value);
    if (!text.empty()) amount = text;
  }
  // The format is itself translated, so a translation must keep both %s, the amount first and the
  // recipient second.
  return FXStringFormat(FF_Tr(sepa ? "Transfer %s to %s (SEPA)" : "Transfer %s to %s"), amount.text(),
                        recipient.text());
}

constexpr const char *kBankingJobHeaders[] = {"Job Id", "Job Type", "Details", "Bank", "Account", "Status"};
static_assert(std::size(kBankingJobHeaders) == FF_BankingJobTree::COLUMN_COUNT);

}  // namespace

FXIMPLEMENT(FF_BankingJobTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_BankingJobTreeItem::FF_BankingJobTreeItem(ZV_TRANSACTION *j, FXIcon *oi, FXIcon *ci, void *ptr)
    : FF_GroupTreeItem(oi, ci, ptr), job(j) {
  // The item takes its own reference, so the job stays alive with the row whatever the caller does
  // with its own.
  ZV_Transaction_Attach(j);
  // The order must be that of kBankingJobHeaders; the asserts check only the number. BIC and IBAN
  // win over the national identifiers: a job with both BIC and bank code shows the BIC, and the
  // bank code appears only when the BIC is missing or empty.
  const FXString columns[] = {
      FXStringFormat("%d", static_cast<int>(ZV_Transaction_GetUniqueId(j))),
      textOf(kJobTypes, ZV_Transaction_GetCommand(j)),
      getDetailsText(j),
      firstOf(ZV_Transaction_GetLocalBic(j), ZV_Transaction_GetLocalBankCode(j)),
      firstOf(ZV_Transaction_GetLocalIban(j), ZV_Transaction_GetLocalAccountNumber(j)),
      textOf(kStatuses, ZV_Transaction_GetStatus(j)),
  };
  static_assert(std::size(columns) == FF_BankingJobTree::COLUMN_COUNT);
  FXString row;
  // Escaped because a recipient's name may hold characters, such as an ampersand, that the row
  // would read as markup. The tab comes after the escaping, as it separates the cells.
  for (const FXString &column : columns) row += ffMarkupEscape(column.text()) + "\t";
  setText(row);
}

FF_BankingJobTreeItem::~FF_BankingJobTreeItem() = default;

// Commands other than these four leave the "Details" cell empty. The flag given to transferText
// picks both the pair of identifiers and the wording.
FXString FF_BankingJobTreeItem::getDetailsText(const ZV_TRANSACTION *job) {
  switch (ZV_Transaction_GetCommand(job)) {
  case ZV_Transaction_CommandGetTransactions: return statementRequestText(job);
  case ZV_Transaction_CommandLoadCellPhone: return "Load cell phone";
  case ZV_Transaction_CommandTransfer: return transferText(job, false);
  case ZV_Transaction_CommandSepaTransfer: return transferText(job, true);
  default: return FXString();
  }
}

FXIMPLEMENT(FF_BankingJobTree, FF_GroupTree, nullptr, 0)

FF_BankingJobTree::FF_BankingJobTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                     FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : kBankingJobHeaders) appendHeader(FF_Tr(name), nullptr, 100);
}

// The group is looked up by the unique id of the job's account, so the group items must carry
// those same ids.
void FF_BankingJobTree::addJob(ZV_TRANSACTION *job) {
  appendUnderGroup(new FF_BankingJobTreeItem(job, nullptr, nullptr, nullptr), ZV_Transaction_GetUniqueAccountId(job),
                   "Group for bank account not found, reassigning to root");
}
