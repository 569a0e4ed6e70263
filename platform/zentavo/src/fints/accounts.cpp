// The user's accounts as the bank reports them (user parameter data and the SEPA account
// list), each with the limits of the commands the bank offers for it.
#include "session.h"

#include "../common.h"

#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/logger.h>

#include <algorithm>

namespace zv::fints {
namespace {

// The commands each order of the bank serves.
struct OrderCommands {
  // Compared with the user's allowedJobs, looked up with pickVersion in the bank's parameters and
  // passed to limitsOf, so all three must know the order under this exact text.
  const char *code;
  std::vector<int> commands;
};
// The rows are tried from top to bottom and a command keeps the first limits it gets. HKKAZ and
// HKCAZ both serve CommandGetTransactions: when both are usable, HKKAZ sets the limits and HKCAZ
// changes nothing.
const OrderCommands orderCommands[] = {
    {"HKSAL", {ZV_Transaction_CommandGetBalance}},
    {"HKKAZ", {ZV_Transaction_CommandGetTransactions}},
    {"HKCAZ", {ZV_Transaction_CommandGetTransactions}},
    {"HKCCS",
     {ZV_Transaction_CommandTransfer, ZV_Transaction_CommandSepaTransfer, ZV_Transaction_CommandInternalTransfer,
      ZV_Transaction_CommandSepaInternalTransfer}},
    {"HKCSE", {ZV_Transaction_CommandCreateDatedTransfer, ZV_Transaction_CommandSepaCreateDatedTransfer}},
    {"HKCDE", {ZV_Transaction_CommandCreateStandingOrder, ZV_Transaction_CommandSepaCreateStandingOrder}},
    {"HKCDN", {ZV_Transaction_CommandModifyStandingOrder, ZV_Transaction_CommandSepaModifyStandingOrder}},
    {"HKCDL", {ZV_Transaction_CommandDeleteStandingOrder, ZV_Transaction_CommandSepaDeleteStandingOrder}},
    {"HKCDB", {ZV_Transaction_CommandGetStandingOrders, ZV_Transaction_CommandGetSepaStandingOrders}},
};

// SEPA texts: a purpose of 140 characters (4 lines of 35), names of 70.
const int sepaPurposeLines = 4;
const int sepaPurposeLineLength = 35;
const int sepaNameLength = 70;

// "010203" → {1, 2, 3}: numbers of width digits each; an entry that is no number ends it.
std::vector<uint8_t> numbersOf(const std::string &text, size_t width) {
  // A tail shorter than width is dropped: "01020" with width 2 gives {1, 2}. Each value must fit
  // uint8_t, which holds for the widths 1 and 2 used here (at most 99). The digit check comes
  // before std::stoi because that throws on text without a number.
  std::vector<uint8_t> values;
  for (size_t at = 0; at + width <= text.size(); at += width) {
    std::string part = text.substr(at, width);
    if (part.find_first_not_of("0123456789") != std::string::npos)
      break;
    values.push_back(uint8_t(std::stoi(part)));
  }
  return values;
}

void setArray(ZV_TRANSACTIONLIMITS *limits,
              void (*setter)(ZV_TRANSACTIONLIMITS *, const uint8_t *, int), const std::vector<uint8_t> &values) {
  // An empty list leaves the limits as they were created, so the setter never gets a pointer to no
  // data.
  if (!values.empty())
    setter(limits, values.data(), int(values.size()));
}

// The limits of a command from the bank's parameters.
TransactionLimitsPtr limitsOf(const BankParams &bank, const std::string &code) {
  TransactionLimitsPtr limits(ZV_TransactionLimits_new());
  // Orders that only read carry no purpose, name or schedule, so their limits stay as created.
  if (code == "HKSAL" || code == "HKKAZ" || code == "HKCAZ" || code == "HKCDB")
    return limits;
  ZV_TransactionLimits_SetMaxLinesPurpose(limits.get(), sepaPurposeLines);
  ZV_TransactionLimits_SetMaxLenPurpose(limits.get(), sepaPurposeLineLength);
  ZV_TransactionLimits_SetMaxLenRemoteName(limits.get(), sepaNameLength);
  // Only HKCDE, HKCDN and HKCDL go on from here; HKCDB has returned above, and HKCCS and HKCSE
  // need no cycles or days.
  if (code.rfind("HKCD", 0) != 0)
    return limits;
  // Positions 2 to 5 hold month cycles, days of the month, week cycles and days of the week. The
  // first three are packed in two digits each, the last in one, so "135" at position 5 gives days
  // 1, 3 and 5. A position past the end reads as empty text.
  const std::vector<std::string> &p = bank.standingOrderParams;
  auto param = [&](size_t i) { return i < p.size() ? p[i] : std::string(); };
  std::vector<uint8_t> monthCycles = numbersOf(param(2), 2), monthDays = numbersOf(param(3), 2);
  std::vector<uint8_t> weekCycles = numbersOf(param(4), 2), weekDays = numbersOf(param(5), 1);
  // Without the bank's parameters monthly and weekly orders are both offered, on any day.
  bool told = p.size() > 2;
  // With three or more parameters an empty cycle list means not offered: "01" at position 2 and
  // nothing at position 4 gives monthly 1 and weekly -1. With two or fewer, both are 1.
  ZV_TransactionLimits_SetAllowMonthly(limits.get(), !told || !monthCycles.empty() ? 1 : -1);
  ZV_TransactionLimits_SetAllowWeekly(limits.get(), !told || !weekCycles.empty() ? 1 : -1);
  setArray(limits.get(), ZV_TransactionLimits_SetValuesCycleMonth, monthCycles);
  setArray(limits.get(), ZV_TransactionLimits_SetValuesExecutionDayMonth, monthDays);
  setArray(limits.get(), ZV_TransactionLimits_SetValuesCycleWeek, weekCycles);
  setArray(limits.get(), ZV_TransactionLimits_SetValuesExecutionDayWeek, weekDays);
  return limits;
}

std::string digitsOf(const std::string &s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9')
      d += c;
  return d;
}

// Two numbers name the same account when they agree without leading zeros.
bool sameNumber(const std::string &a, const std::string &b) {
  auto strip = [](const std::string &s) {
    // Anything but digits is dropped before the zeros: "00 123-4" and "1234" agree.
    std::string d = digitsOf(s);
    size_t nz = d.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : d.substr(nz);
  };
  return !a.empty() && strip(a) == strip(b);
}

}  // namespace

// Every early return lies before the first addAccount, so a failed call adds no account at all.
int FintsSession::reportAccounts() {
  std::vector<AccountRef> sepa;
  // Without a usable HKSPA version the request is left out and the accounts come from the user
  // parameters alone.
  int version = pickVersion(cache_.bank, "HKSPA", {1, 2, 3});
  if (version > 0) {
    Verdict verdict;
    Answer answer;
    int rv = order({sepaAccountsRequest(version)}, needsTan("HKSPA"), &verdict, &answer);
    if (rv < 0)
      return rv;
    // A refused PIN or locked access ends the fetch with that reason.
    if (pinRefused(verdict.outcome))
      return checkVerdict(verdict, "Reading the SEPA account list", false);
    // Any other refusal costs only the list: a warning is logged and the accounts of the user
    // parameters are still reported.
    if (jobStatusOf(verdict.outcome) == ZV_Transaction_StatusAccepted)
      sepa = readSepaAccounts(answer.segments);
    else
      session_.progressLog(VELK_LoggerLevel_Warning, "No SEPA account list: " + verdict.message);
  }
  // A copy, so that the accounts added below do not enter the cached user parameters.
  std::vector<UserAccount> accounts = cache_.user.accounts;
  // SEPA accounts the user parameters do not name are accounts as well.
  for (const AccountRef &s : sepa) {
    // The search covers accounts added by earlier rounds too, so an entry the bank lists twice is
    // added once.
    bool known = std::any_of(accounts.begin(), accounts.end(), [&](const UserAccount &a) {
      return (!a.iban.empty() && a.iban == s.iban) || sameNumber(a.accountNumber, s.accountNumber);
    });
    if (!known) {
      UserAccount a;
      a.iban = s.iban;
      a.accountNumber = s.accountNumber;
      a.subAccount = s.subAccount;
      a.bankCode = s.bankCode;
      accounts.push_back(std::move(a));
    }
  }
  if (accounts.empty()) {
    session_.progressLog(VELK_LoggerLevel_Error, "The bank reported no accounts");
    return VELK_ERROR_NO_DATA;
  }
  for (const UserAccount &a : accounts) {
    AccountSpecPtr spec(ZV_AccountSpec_new());
    // Points into sepa, which must not change while the accounts are reported. The search does not
    // stop at a hit, so the last matching entry counts.
    const AccountRef *match = nullptr;
    for (const AccountRef &s : sepa)
      if ((!a.iban.empty() && a.iban == s.iban) || sameNumber(a.accountNumber, s.accountNumber))
        match = &s;
    // The IBAN of the user parameters goes first; the SEPA list only fills a gap. The result also
    // decides below whether SEPA orders are offered.
    std::string iban = !a.iban.empty() ? a.iban : match ? match->iban : "";
    ZV_AccountSpec_SetCountry(spec.get(), "de");
    ZV_AccountSpec_SetBankCode(spec.get(), (a.bankCode.empty() ? party_.bankCode : a.bankCode).c_str());
    ZV_AccountSpec_SetAccountNumber(spec.get(), a.accountNumber.c_str());
    ZV_AccountSpec_SetIban(spec.get(), iban.c_str());
    // The BIC comes from the SEPA list alone, so an account without a match gets none.
    ZV_AccountSpec_SetBic(spec.get(), match ? match->bic.c_str() : nullptr);
    ZV_AccountSpec_SetBankName(spec.get(), cache_.bank.bankName.c_str());
    ZV_AccountSpec_SetAccountName(spec.get(), a.productName.c_str());
    ZV_AccountSpec_SetOwnerName(spec.get(), a.ownerName.c_str());
    ZV_AccountSpec_SetCurrency(spec.get(), a.currency.empty() ? "EUR" : a.currency.c_str());
    for (const OrderCommands &oc : orderCommands) {
      bool offered = pickVersion(cache_.bank, oc.code, {1, 2, 3, 4, 5, 6, 7}) > 0;
      // An empty allowedJobs means that no restriction is known, not that everything is forbidden.
      bool allowed = a.allowedJobs.empty() ||
                     std::find(a.allowedJobs.begin(), a.allowedJobs.end(), oc.code) != a.allowedJobs.end();
      // SEPA orders name the paying account by its IBAN: an account without one takes none.
      const bool sepaOrder = std::string(oc.code) != "HKCAZ" && std::string(oc.code).rfind("HKC", 0) == 0;
      // The IBAN rule covers HKCCS, HKCSE and the HKCD orders, HKCDB included; balance and
      // statement orders work without one.
      if (!offered || !allowed || (sepaOrder && iban.empty()))
        continue;
      TransactionLimitsPtr limits = limitsOf(cache_.bank, oc.code);
      // Limits already set for a command are kept, which makes the order of the table's rows
      // count.
      for (int command : oc.commands)
        if (ZV_AccountSpec_GetTransactionLimitsForCommand(spec.get(), command) == nullptr)
          ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, limits.get());
    }
    session_.addAccount(spec.get());
  }
  return 0;
}

}  // namespace zv::fints
