#pragma once
// What the statement file importers ("swift" for MT940/MT942, "camt" for camt.052/053)
// share: their profile, their faults, and filing bookings and balances into a context.
#include "common.h"
#include "value_holder.h"

#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include <zentavo/holders.h>

#include <string>
#include <vector>

typedef struct ZV_BANKING ZV_BANKING;

namespace zv {

struct StatementProfile {
  std::string name;
  // Character set of an MT940 file (an iconv name); "UTF-8" also reads files that are not
  // valid UTF-8, as Windows-1252. camt documents name their own encoding.
  std::string charset = "UTF-8";
  // Entry statuses of camt that become bookings ("BOOK", "PDNG", "INFO").
  std::vector<std::string> entryStatuses{"BOOK"};
};

// Finds the named profile of importer "swift" or "camt" (PROFILES.md) → 0, -51 when there
// is none, -101 when it is malformed (logged), other negatives for I/O.
int loadStatementProfile(const ZV_BANKING *banking, const char *importer, const char *profileName,
                         const char *profileFile, StatementProfile *profile);

// The first fault of a statement file: line (1 = first; 0 when unknown) and reason.
struct StatementError {
  int line = 0;
  std::string message;
};

TransactionPtr newStatement();

// The account a statement belongs to.
struct StatementAccount {
  std::string iban;
  std::string bic;
  std::string bankCode;
  std::string accountNumber;
  std::string currency;
  std::string ownerName;
};

// The account info of the account (created when missing), with its identity filled in.
ZV_IMEXPORTER_ACCOUNTINFO *accountInfoFor(ZV_IMEXPORTER_CONTEXT *ctx, const StatementAccount &account);

// Gives t the account's local fields and files it under info.
void addStatement(ZV_IMEXPORTER_ACCOUNTINFO *info, const StatementAccount &account, TransactionPtr t);

// An amount text with "." or "," as decimal mark and no sign ("12", "12,5", "12,", ",5")
// → value with currency, negated when debit; NULL when malformed.
ValuePtr amountValue(const std::string &text, const std::string &currency, bool debit);

// The text without blanks at either end.
std::string trimmedBlanks(const std::string &text);

// "NOTPROVIDED", "NONREF" and a bare key such as "KREF+" mean no reference.
bool isNoReference(const std::string &text);

// Splits a purpose that carries SEPA keys ("EREF+", "SVWZ+", …) into the transaction's fields:
// the remittance text (and text without key) becomes the purpose; end-to-end id, customer
// reference, ultimate parties, IBAN and BIC go to their fields unless set; mandate,
// creditor id and the other keys stay in the purpose as lines "KEY+value". A purpose without
// SEPA keys becomes the purpose as it is. lines are the chunks the bank wrote: a chunk of
// fullWidth characters continues in the next without break, a shorter one ends its piece of
// text (a blank between keyed texts, a line break in a purpose without keys); fullWidth 0
// keeps every chunk a line of its own.
void applyPurpose(ZV_TRANSACTION *t, const std::vector<std::string> &lines, size_t fullWidth);

}  // namespace zv
