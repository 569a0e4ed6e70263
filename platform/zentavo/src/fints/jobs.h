#pragma once
// The segments of dialogs and jobs of the online banking protocol, and what the bank's
// answer segments carry.
#include "syntax.h"

#include <zentavo/provider.h>

#include <cstdint>

namespace zv::fints {

// An account as the bank's jobs name it.
struct AccountRef {
  std::string iban, bic, accountNumber, subAccount, bankCode;
};

// The international account element of the jobs: IBAN and BIC, or without an IBAN the
// national part (account number, sub-account, country and bank code) after two empty items.
Element internationalAccount(const AccountRef &account);

// Dialog initialisation: identification (anonymous with an empty user id) and processing
// preparation with the cached parameter versions, product id and version.
Segment identification(const std::string &bankCode, const std::string &customerId, const std::string &systemId,
                       bool anonymous);
Segment processingPreparation(int bankParamsVersion, int userParamsVersion, const std::string &productId,
                              const std::string &productVersion);
// Synchronisation: ask for a new customer system id.
Segment synchronisation();
Segment dialogEnd(const std::string &dialogId);

// The TAN segment of process variant 2: process "4" with the code of the segment it
// authorises (and the TAN medium when the method needs one), "2" sending a TAN for the order
// reference, "S" asking whether a decoupled approval came.
Segment tanProcess4(int version, const std::string &segmentCode, const std::string &medium);
Segment tanProcess2(int version, const std::string &orderReference);
Segment tanProcessS(int version, const std::string &orderReference);

// Jobs: balance, statements (MT940, paged with the touchdown point), SEPA accounts, SEPA
// credit transfer (pain.001 document with its URN).
Segment balanceRequest(int version, const AccountRef &account);
Segment statementRequest(int version, const AccountRef &account, const std::string &fromYmd,
                         const std::string &toYmd, const std::string &touchdown);
Segment sepaAccountsRequest(int version);
Segment transferRequest(const char *code, const AccountRef &account, const std::string &painUrn,
                        const std::string &painDocument);

// The bank's TAN answer: order reference and the challenge for the user.
struct TanAnswer {
  std::string process;
  std::string orderReference;
  TanChallenge challenge;
};
// Reads HITAN of an answer for a method of the kind → true, false when there is none or the
// machine-readable challenge is malformed.
bool readTanAnswer(const std::vector<Segment> &answer, TanKind kind, TanAnswer *tan);

// The booked balance of HISAL → "C"/"D", amount text ("1234,56"), currency and day; false
// when the answer has none.
struct BalanceAnswer {
  bool debit = false;
  std::string amount, currency, dateYmd;
};
bool readBalance(const std::vector<Segment> &answer, BalanceAnswer *balance);

// The booked MT940 data of every HIKAZ segment, joined.
std::string bookedStatements(const std::vector<Segment> &answer);

// Statements as camt documents (camt.052 in the format URN the bank offers), paged like
// MT940; the answer carries one document per day or so.
Segment camtStatementRequest(int version, const AccountRef &account, const std::string &camtUrn,
                             const std::string &fromYmd, const std::string &toYmd, const std::string &touchdown);
std::vector<std::string> bookedCamtDocuments(const std::vector<Segment> &answer);

// The SEPA accounts of the user (HISPA).
std::vector<AccountRef> readSepaAccounts(const std::vector<Segment> &answer);

// SEPA standing orders: when and how often an order runs.
struct StandingOrderRule {
  std::string firstYmd;
  std::string unit;  // "M" monthly, "W" weekly
  int cycle = 0;     // every cycle months or weeks
  int day = 0;       // day of the month (1-30, 97-99) or of the week (1-7)
  std::string lastYmd;
};
// Create (HKCDE, no order id), modify (HKCDN) or delete (HKCDL) a standing order.
Segment standingOrderRequest(const char *code, const AccountRef &account, const std::string &painUrn,
                             const std::string &painDocument, const std::string &orderId,
                             const StandingOrderRule &rule);
// The standing orders of an account (HKCDB), in the pain formats given.
Segment standingOrderListRequest(const AccountRef &account, const std::vector<std::string> &painUrns,
                                 const std::string &touchdown);
struct StandingOrderAnswer {
  std::string painDocument;
  std::string orderId;
  StandingOrderRule rule;
};
std::vector<StandingOrderAnswer> readStandingOrders(const std::vector<Segment> &answer);
// The bank's identification of an order it keeps (HICSE, HICDE), "" when none.
std::string readOrderId(const std::vector<Segment> &answer, const char *code);

// The TAN media of the user (HKTAB: all media of every class) and their names.
Segment tanMediaRequest(int version);
std::vector<std::string> readTanMedia(const std::vector<Segment> &answer);

}  // namespace zv::fints
