// The jobs of a provider session: each job's order sent in the open dialog (with a TAN
// when the bank wants one), its answer filed and its status set.
#include "session.h"

#include "../camt_import.h"
#include "../common.h"
#include "../mt940_import.h"
#include "../pain001.h"

#include <zentavo/balance.h>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include <algorithm>
#include <random>

namespace zv::fints {
namespace {

// The order waits for the user's approval on another device.
bool isDecoupledWait(Outcome outcome) {
  return outcome == Outcome::Decoupled || outcome == Outcome::DecoupledPending;
}

// What the user is told of an order whose outcome only the bank knows.
const char *const unknownOutcomeAdvice =
    "The bank may have executed the order: look at the account's statements before sending it again.";

// Tells reading from ordering. A query that broke off can simply count as failed, while an order
// may have been carried out all the same; settleBrokenJob and finishJob choose the job's status by
// this.
bool isQuery(int command) {
  return command == ZV_Transaction_CommandGetBalance || command == ZV_Transaction_CommandGetTransactions ||
         command == ZV_Transaction_CommandGetStandingOrders || command == ZV_Transaction_CommandGetSepaStandingOrders;
}

// Pages of statements a session follows at most (each page is a message).
const int maxPages = 50;

// The library's getters may give NULL for a field that is not set, and a std::string must not be
// built from NULL.
std::string orEmptyText(const char *s) {
  return s ? s : "";
}

// A missing date becomes "", which the statement request sends as an empty element and which
// sendTransfer tests for when it needs a first date.
std::string ymd(const VELK_DATE *date) {
  if (date == nullptr)
    return "";
  velk::BufferPtr buf = newBuffer();
  VELK_Date_toStringWithTemplate(date, "YYYYMMDD", buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// The reverse of ymd: a text that is not 8 characters long, such as the "" of a date left out,
// gives a null pointer, which the callers pass on as no date.
velk::DatePtr dateOfYmd(const std::string &text) {
  if (text.size() != 8)
    return nullptr;
  return velk::DatePtr(VELK_Date_fromStringWithTemplate(text.c_str(), "YYYYMMDD"));
}

std::string messageId() {
  static std::random_device source;
  // At most 8 + 10 + 5 = 23 characters, as a random value has up to 10 digits and the remainder up
  // to 5. That stays within the 35 characters pain.001 allows for a message id.
  return "BRINDOR-" + std::to_string(source()) + std::to_string(source() % 100000u);
}

// The order segment a command becomes, NULL for commands the provider does not send.
const char *orderCodeOf(int command) {
  // sendTransfer derives its handling from the code returned here: the prefix "HKCD" means a
  // standing order, "HKCSE" a dated transfer, anything else a transfer at once. A new code has to
  // fit this scheme.
  switch (command) {
  case ZV_Transaction_CommandTransfer:
  case ZV_Transaction_CommandSepaTransfer:
  case ZV_Transaction_CommandInternalTransfer:
  case ZV_Transaction_CommandSepaInternalTransfer:
    return "HKCCS";
  case ZV_Transaction_CommandCreateDatedTransfer:
  case ZV_Transaction_CommandSepaCreateDatedTransfer:
    return "HKCSE";
  case ZV_Transaction_CommandCreateStandingOrder:
  case ZV_Transaction_CommandSepaCreateStandingOrder:
    return "HKCDE";
  case ZV_Transaction_CommandModifyStandingOrder:
  case ZV_Transaction_CommandSepaModifyStandingOrder:
    return "HKCDN";
  case ZV_Transaction_CommandDeleteStandingOrder:
  case ZV_Transaction_CommandSepaDeleteStandingOrder:
    return "HKCDL";
  default:
    return nullptr;
  }
}

std::string joined(const std::vector<std::string> &texts) {
  std::string all;
  for (const std::string &t : texts)
    all += (all.empty() ? "" : ", ") + t;
  return all;
}

// Moves the statements and balances an importer read into the session's results.
void fileImported(Session &session, const ZV_ACCOUNTSPEC *spec, ZV_IMEXPORTER_CONTEXT *ctx) {
  // Every account the importer found is filed under the one account the job asked for, whatever
  // the statement itself names. The session gets duplicates, so the lists walked here stay intact
  // and the context can free its own entries.
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStatement, 0))
      session.addTransaction(spec, ZV_Transaction_dup(t));
    ZV_BALANCE_LIST *balances = ZV_ImExporterAccountInfo_GetBalanceList(info);
    for (ZV_BALANCE *b = ZV_Balance_List_First(balances); b; b = ZV_Balance_List_Next(b))
      session.addBalance(spec, ZV_Balance_dup(b));
  }
}

// The bank's MT940 as UTF-8, read as the statement file importer reads a file by default:
// UTF-8, or Windows-1252 (ISO-8859-1 in every printable character) where it is not UTF-8.
std::string mt940InUtf8(const std::string &bytes) {
  velk::BufferPtr converted = velk::newBuffer(uint32_t(bytes.size()) + 16);
  // If the conversion fails, the bank's bytes go to the importer as they came.
  if (VELK_Text_ToUtf8("UTF-8", bytes.data(), uint32_t(bytes.size()),
                       VELK_TEXT_UTF8_FALLBACK_CP1252 | VELK_TEXT_UTF8_BLANK_CONTROLS, converted.get()) < 0)
    return bytes;
  return std::string(VELK_Buffer_GetStart(converted.get()), VELK_Buffer_GetUsedBytes(converted.get()));
}

}  // namespace

// Collects what the job segments need to name the account, and is called by runJob before anything
// is sent. *account is written on success only and *why on refusal only.
bool FintsSession::accountRefOf(const ZV_ACCOUNTSPEC *spec, AccountRef *account, std::string *why) const {
  AccountRef a;
  a.iban = orEmptyText(ZV_AccountSpec_GetIban(spec));
  a.bic = orEmptyText(ZV_AccountSpec_GetBic(spec));
  a.accountNumber = orEmptyText(ZV_AccountSpec_GetAccountNumber(spec));
  a.bankCode = orEmptyText(ZV_AccountSpec_GetBankCode(spec));
  if (a.iban.empty() && a.accountNumber.empty()) {
    *why = "the account has neither an IBAN nor an account number";
    return false;
  }
  // The sub-account is the user parameters' for the account; several different ones for
  // its number leave it open which account is meant.
  bool found = false;
  for (const UserAccount &u : cache_.user.accounts) {
    // With an IBAN, that alone decides. Without one the account numbers must be equal, and bank
    // codes count against a match only when both sides have one and they differ.
    const bool same = !a.iban.empty() ? u.iban == a.iban
                                      : u.accountNumber == a.accountNumber &&
                                            (u.bankCode.empty() || a.bankCode.empty() || u.bankCode == a.bankCode);
    if (!same)
      continue;
    // Repeated entries with the same sub-account do no harm: "00" twice is accepted, "00" and "01"
    // for the same number is refused.
    if (found && u.subAccount != a.subAccount) {
      *why = "the bank lists several sub-accounts of account " + a.accountNumber + "; it is not known which one is meant";
      return false;
    }
    found = true;
    a.subAccount = u.subAccount;
  }
  *account = std::move(a);
  // An account the user parameters do not list is accepted too, with its sub-account left empty.
  return true;
}

// Says no only when the bank's parameters name the account with a list of jobs and the code is
// missing from it. An empty list, or an account not named at all, counts as allowed. The first
// entry that matches by IBAN or by number decides.
bool FintsSession::allowedFor(const ZV_ACCOUNTSPEC *spec, const char *code) const {
  const std::string iban = orEmptyText(ZV_AccountSpec_GetIban(spec));
  const std::string number = orEmptyText(ZV_AccountSpec_GetAccountNumber(spec));
  for (const UserAccount &a : cache_.user.accounts)
    if ((!iban.empty() && a.iban == iban) || (!number.empty() && a.accountNumber == number))
      return a.allowedJobs.empty() || std::find(a.allowedJobs.begin(), a.allowedJobs.end(), code) != a.allowedJobs.end();
  return true;  // the user parameters do not name the account
}

void FintsSession::completeOwnAccount(ZV_TRANSACTION *order) const {
  // An internal transfer names the user's other account by bank code and account number.
  if (ZV_Transaction_GetRemoteIban(order) != nullptr)
    return;
  // Looks the receiver up among the session's own accounts: the number must be equal, the bank
  // code only if the order gives one. The first match supplies IBAN and BIC, and the owner's name
  // where the order has none. Without a match the order stays as it is and makePain001 has to
  // judge it.
  const std::string bankCode = orEmptyText(ZV_Transaction_GetRemoteBankCode(order));
  const std::string number = orEmptyText(ZV_Transaction_GetRemoteAccountNumber(order));
  for (const ZV_ACCOUNTSPEC *spec : session_.accounts())
    if (!number.empty() && orEmptyText(ZV_AccountSpec_GetAccountNumber(spec)) == number &&
        (bankCode.empty() || orEmptyText(ZV_AccountSpec_GetBankCode(spec)) == bankCode)) {
      ZV_Transaction_SetRemoteIban(order, ZV_AccountSpec_GetIban(spec));
      ZV_Transaction_SetRemoteBic(order, ZV_AccountSpec_GetBic(spec));
      if (ZV_Transaction_GetRemoteName(order) == nullptr)
        ZV_Transaction_SetRemoteName(order, ZV_AccountSpec_GetOwnerName(spec));
      return;
    }
}

// Runs the session's jobs in order. A job that was refused or failed by itself returns 0 and the
// next one follows; a negative result means that the session cannot go on, and the jobs after it
// are not touched.
int FintsSession::runJobs() {
  const std::vector<ZV_TRANSACTION *> &jobs = session_.jobs();
  // The loop has no end condition because it makes one more round after the last job: only then is
  // a dialog that ended during that last job noticed and reported as a failure.
  for (size_t i = 0;; i++) {
    // A dialog the bank aborted takes no more orders: the jobs not sent yet keep their
    // status, to go in a later session, and the session has failed.
    if (dialog_->ended()) {
      session_.progressLog(VELK_LoggerLevel_Error,
                           i == jobs.size() ? std::string("The bank aborted the dialog")
                                            : "The bank aborted the dialog; " + std::to_string(jobs.size() - i) +
                                                  " job(s) were not sent and can be sent again");
      return VELK_ERROR_GENERIC;
    }
    if (i == jobs.size())
      return 0;
    int rv = session_.checkAbort();
    if (rv < 0)
      return rv;
    // The number the job's first message will have, e.g. 5 when the last one sent was 4.
    // settleBrokenJob needs it to tell whether the job had got any further than that message.
    const int firstMessage = dialog_->messageNumber() + 1;
    rv = runJob(jobs[i]);
    if (rv < 0) {
      settleBrokenJob(jobs[i], firstMessage);
      return rv;
    }
  }
}

// Gives a final status to a job whose exchange broke off. Jobs no longer in the status Sending
// were already settled, by finishJob or by the abort handling in sendTransfer, and keep what they
// were given.
void FintsSession::settleBrokenJob(ZV_TRANSACTION *job, int firstMessage) {
  if (ZV_Transaction_GetStatus(job) != ZV_Transaction_StatusSending)
    return;
  const std::string name = "Job " + std::to_string(ZV_Transaction_GetUniqueId(job));
  const std::string why = dialog_->failure().empty() ? "the exchange with the bank broke off" : dialog_->failure();
  // Both conditions are needed, as notDelivered speaks of the last message alone. If the job began
  // with message 5 and message 6, say with the TAN, did not get out, the bank already has the
  // order from message 5 and it must not be offered for sending again.
  if (dialog_->notDelivered() && dialog_->messageNumber() == firstMessage) {
    session_.setJobNotSent(job);
    session_.progressLog(VELK_LoggerLevel_Warning,
                         name + " did not reach the bank (" + why + "); it can be sent again");
  } else if (isQuery(ZV_Transaction_GetCommand(job))) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    session_.progressLog(VELK_LoggerLevel_Error, name + " failed: " + why);
  } else {
    // Sent rather than Error: the order may have reached the bank, and a status that invites
    // repeating it could lead to a second payment.
    session_.setJobStatus(job, ZV_Transaction_StatusSent);
    session_.progressLog(VELK_LoggerLevel_Warning, name + ": " + why + " " + unknownOutcomeAdvice);
  }
}

// Turns the bank's verdict into the job's status and log entry. doneStatus is what an accepted job
// gets: Pending for a dated transfer, Accepted for the others. The adjustments run one after the
// other on the same variable, then the status is set before a refused PIN is dealt with.
int FintsSession::finishJob(ZV_TRANSACTION *job, const Verdict &verdict, int doneStatus) {
  int status = jobStatusOf(verdict.outcome);
  if (status == ZV_Transaction_StatusAccepted)
    status = doneStatus;
  // "Rejected" is for orders: a query the bank refused failed.
  if (status == ZV_Transaction_StatusRejected && isQuery(ZV_Transaction_GetCommand(job)))
    status = ZV_Transaction_StatusError;
  // An order still waiting for its approval on the device may yet be executed.
  if (status == ZV_Transaction_StatusUnknown)
    status = isDecoupledWait(verdict.outcome) && !isQuery(ZV_Transaction_GetCommand(job)) ? ZV_Transaction_StatusSent
                                                                                          : ZV_Transaction_StatusError;
  session_.setJobStatus(job, status);
  // Sent is tested first because it differs from doneStatus as well and would otherwise be logged
  // as an error. A job that succeeded is logged only if the bank said something.
  if (status == ZV_Transaction_StatusSent)
    session_.progressLog(VELK_LoggerLevel_Warning, "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + ": " +
                                                       verdict.message);
  else if (status != doneStatus)
    session_.progressLog(VELK_LoggerLevel_Error, "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) +
                                                     ": " + verdict.message);
  else if (!verdict.message.empty())
    session_.progressLog(VELK_LoggerLevel_Info, "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) +
                                                    ": " + verdict.message);
  // A refused PIN or locked access ends the session: nothing more is sent with that PIN.
  if (pinRefused(verdict.outcome)) {
    // The negative result stops runJobs. The job itself already has its status from above, so
    // settleBrokenJob leaves it alone.
    forgetPin();
    return VELK_ERROR_GENERIC;
  }
  return 0;
}

// Checks the account, then hands the job to the method for its command. The methods return a
// negative value while the job is still Sending when the exchange breaks, and runJobs has
// settleBrokenJob finish it.
int FintsSession::runJob(ZV_TRANSACTION *job) {
  const ZV_ACCOUNTSPEC *spec = session_.accountOf(job);
  int command = ZV_Transaction_GetCommand(job);
  auto refuse = [&](const std::string &why) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    session_.progressLog(VELK_LoggerLevel_Error,
                         "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + " not sent: " + why);
    // The job is settled with its reason, and 0 lets runJobs carry on with the next one.
    return 0;
  };
  if (spec == nullptr)
    return refuse("unknown account");
  AccountRef account;
  std::string why;
  if (!accountRefOf(spec, &account, &why))
    return refuse(why);
  switch (command) {
  case ZV_Transaction_CommandGetBalance:
    return balance(job, spec, account);
  case ZV_Transaction_CommandGetTransactions:
    return statements(job, spec, account);
  case ZV_Transaction_CommandGetStandingOrders:
  case ZV_Transaction_CommandGetSepaStandingOrders:
    return standingOrders(job, spec, account);
  default:
    break;
  }
  const char *code = orderCodeOf(command);
  if (code == nullptr)
    return refuse(std::string("the bank's protocol has no order for command ") +
                  ZV_Transaction_Command_toString(command));
  return sendTransfer(job, spec, account, code);
}

int FintsSession::balance(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account) {
  // 0 means that the bank offers none of the versions named here. accountOf writes the national
  // account for 5 and 6 and the international one for 7.
  int version = pickVersion(cache_.bank, "HKSAL", {5, 6, 7});
  if (version == 0) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    return session_.progressLog(VELK_LoggerLevel_Error, "The bank offers no balance query");
  }
  // Set just before the first message: from here on a broken exchange is settled by
  // settleBrokenJob, which acts on this status.
  session_.setJobStatus(job, ZV_Transaction_StatusSending);
  Verdict verdict;
  Answer answer;
  int rv = order({balanceRequest(version, account)}, needsTan("HKSAL"), &verdict, &answer);
  if (rv < 0)
    return rv;
  BalanceAnswer booked;
  if (jobStatusOf(verdict.outcome) == ZV_Transaction_StatusAccepted) {
    // Stays empty when the answer has no HISAL, when its mark is neither "C" nor "D", or when the
    // amount is missing or cannot be read.
    ValuePtr value;
    if (readBalance(answer.segments, &booked))
      value = amountValue(booked.amount, booked.currency, booked.debit);
    // An accepted query whose answer carries no balance did not do its work.
    if (!value) {
      // The verdict is rewritten before finishJob sees it, so that the job is judged by the
      // missing balance and not by the bank's acceptance.
      verdict.outcome = Outcome::Incomplete;
      verdict.message = "The bank's answer carries no readable balance.";
    } else {
      velk::DatePtr day = dateOfYmd(booked.dateYmd);
      session_.addBalance(spec, ZV_Balance_new(ZV_Balance_TypeBooked, day.get(), value.get()));
    }
  }
  return finishJob(job, verdict, ZV_Transaction_StatusAccepted);
}

int FintsSession::statements(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account) {
  // camt where the bank offers it for the account, else MT940.
  int camtVersion = cache_.bank.camtFormats.empty() || !allowedFor(spec, "HKCAZ") ? 0
                                                                                  : pickVersion(cache_.bank, "HKCAZ", {1});
  // Looked up even when camt is available, but used only if camtVersion is 0.
  int mt940Version = pickVersion(cache_.bank, "HKKAZ", {5, 6, 7});
  if (camtVersion == 0 && mt940Version == 0) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    return session_.progressLog(VELK_LoggerLevel_Error, "The bank offers no statements");
  }
  const std::string from = ymd(ZV_Transaction_GetFirstDate(job));
  const std::string to = ymd(ZV_Transaction_GetLastDate(job));
  // The same choice decides the request built below and whether a TAN segment is sent along, so
  // the code must agree with the version that is set.
  const char *code = camtVersion ? "HKCAZ" : "HKKAZ";
  // The newest camt.052 version the bank names ("….001.08" after "….001.02").
  const std::string newestCamt =
      camtVersion ? *std::max_element(cache_.bank.camtFormats.begin(), cache_.bank.camtFormats.end()) : "";
  session_.setJobStatus(job, ZV_Transaction_StatusSending);
  // Data of all pages are gathered before anything is imported. The MT940 text is joined into one
  // string, so what the bank split between two pages is read in one piece; camt documents stay
  // separate, as each is a document of its own.
  std::string mt940;
  std::vector<std::string> camt;
  Verdict verdict;
  int rv = paged(
      code,
      [&](const std::string &touchdown) {
        return camtVersion ? camtStatementRequest(camtVersion, account, newestCamt, from, to, touchdown)
                           : statementRequest(mt940Version, account, from, to, touchdown);
      },
      [&](const Answer &answer) {
        mt940 += bookedStatements(answer.segments);
        for (std::string &d : bookedCamtDocuments(answer.segments))
          camt.push_back(std::move(d));
      },
      &verdict);
  // A broken exchange ends here, before the import: pages received up to then are not filed.
  if (rv < 0)
    return rv;
  // The statements of an incomplete paging are kept; the job says they are not all.
  const bool incomplete = verdict.outcome == Outcome::Incomplete;
  if (incomplete || jobStatusOf(verdict.outcome) == ZV_Transaction_StatusAccepted) {
    StatementProfile profile;
    profile.name = "fints";
    StatementError error;
    // Starts as true so that an answer without any statements, for instance a period without
    // bookings, counts as read.
    bool read = true;
    ContextPtr imported(ZV_ImExporterContext_new());
    if (!mt940.empty())
      read = importMt940(profile, mt940InUtf8(mt940), imported.get(), &error);
    // Once a document fails, the ones after it are not tried. What was imported before stays in
    // the context and is filed below.
    for (const std::string &d : camt)
      read = read && importCamt(profile, d, imported.get(), &error, CamtOnlyLeftOut::Accept);
    // The bank delivered: what reads is kept, and the job says that the rest did not.
    fileImported(session_, spec, imported.get());
    // The line number is put into the message only when the importer gives one above 0.
    if (!read) {
      verdict.outcome = Outcome::Incomplete;
      verdict.message = "The statements were received, but part of them cannot be read (" +
                        (error.line > 0 ? "line " + std::to_string(error.line) + ": " : std::string()) +
                        error.message + "); what could be read is kept";
    }
  }
  return finishJob(job, verdict, ZV_Transaction_StatusAccepted);
}

// Repeats a query until the bank has no more data, sending back the touchdown point of each answer
// with the next request; the first request carries an empty one. Each page is an order of its own
// and may need a TAN. A negative result means that the exchange broke or the user aborted;
// otherwise 0 is returned and *verdict, that of the last page, tells how it went.
int FintsSession::paged(const std::string &code, const std::function<Segment(const std::string &)> &request,
                        const std::function<void(const Answer &)> &take, Verdict *verdict) {
  std::string touchdown;
  for (int page = 1;; page++) {
    Answer answer;
    int rv = order({request(touchdown)}, needsTan(code), verdict, &answer);
    if (rv < 0)
      return rv;
    // Called before the verdict is looked at, so the last page and one that stops the paging early
    // are kept. take therefore also gets refused answers and has to cope with one that carries no
    // data.
    take(answer);
    // Covers refusals as well as a complete list; the caller tells them apart by the verdict.
    if (verdict->outcome != Outcome::MoreData)
      return 0;
    // Whatever stops the paging early leaves the list incomplete, and the user is told.
    std::string why;
    // An empty point would start again from the first page, and the same point again would fetch
    // the same page without end.
    if (verdict->touchdown.empty() || verdict->touchdown == touchdown)
      why = "the bank gave no new point to go on from";
    else if (page >= maxPages)
      why = "the bank has more than " + std::to_string(maxPages) + " pages";
    // If page 50 still announces more data, for example, paging stops there: the 50 pages stay,
    // the outcome becomes Incomplete, and the bank's own text is kept behind the reason.
    if (!why.empty()) {
      verdict->outcome = Outcome::Incomplete;
      verdict->message = "Only part of the list was received (" + why + "): " + verdict->message;
      return 0;
    }
    touchdown = verdict->touchdown;
    // The user can abort between two pages. The job is then still Sending, and as a query it ends
    // as failed in settleBrokenJob.
    if (session_.checkAbort() < 0)
      return VELK_ERROR_USER_ABORTED;
  }
}

int FintsSession::sendTransfer(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account,
                               const char *code) {
  const std::string segment = code;
  // True for HKCDE, HKCDN and HKCDL, which begin with "HKCD"; HKCCS and HKCSE do not.
  const bool standing = segment.rfind("HKCD", 0) == 0;
  const bool dated = segment == "HKCSE";
  auto refuse = [&](const std::string &why) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    return session_.progressLog(VELK_LoggerLevel_Error,
                                "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + " not sent: " + why);
  };
  // transferRequest writes its segment in version 1, so the bank has to offer just that one.
  if (pickVersion(cache_.bank, segment, {1}) == 0)
    return refuse("the bank does not offer " + segment);
  // The newest format both sides know, named as the bank names it; pain.001.001.03 for a bank
  // that lists none.
  Pain001Version painVersion = Pain001Version::V03;
  std::string painFormat = pain001Urn(painVersion);
  if (!cache_.bank.sepaFormats.empty() && !pickPain001Format(cache_.bank.sepaFormats, &painVersion, &painFormat))
    return refuse("the bank offers no SEPA transfer format this program writes (it offers: " +
                  joined(cache_.bank.sepaFormats) + ")");
  std::string document, reason;
  // The receiver's IBAN and name are filled in on a duplicate, so the user's job keeps what was
  // entered. The order id from the bank is set on the job itself further down.
  TransactionPtr filled(ZV_Transaction_dup(job));
  completeOwnAccount(filled.get());
  if (!makePain001(filled.get(), painVersion, dated, messageId(), &document, &reason))
    return refuse(reason);
  StandingOrderRule rule;
  std::string orderId = orEmptyText(ZV_Transaction_GetFiId(job));
  if (standing) {
    // Period 1 is monthly and 2 weekly. Period 2 with cycle 2 becomes unit "W" and cycle 2, every
    // two weeks; a cycle that is not set counts as 1. The unit is "M" for any other period too,
    // but the check below refuses those before the rule is used.
    int period = ZV_Transaction_GetPeriod(job);
    rule.firstYmd = ymd(ZV_Transaction_GetFirstDate(job));
    rule.lastYmd = ymd(ZV_Transaction_GetLastDate(job));
    rule.unit = period == 2 ? "W" : "M";
    rule.cycle = ZV_Transaction_GetCycle(job) > 0 ? ZV_Transaction_GetCycle(job) : 1;
    rule.day = ZV_Transaction_GetExecutionDay(job);
    if (period != 1 && period != 2)
      return refuse("a standing order runs monthly or weekly");
    // A missing last date is let through and goes into the rule as "".
    if (rule.firstYmd.empty() || rule.day <= 0)
      return refuse("a standing order needs its first date and its day of execution");
    // Changing or deleting must name the order the bank keeps; a new one has no id yet.
    if (segment != "HKCDE" && orderId.empty())
      return refuse("the bank's id of the standing order is missing");
  }
  Segment request = standing ? standingOrderRequest(code, account, painFormat, document, orderId, rule)
                             : transferRequest(code, account, painFormat, document);
  session_.setJobStatus(job, ZV_Transaction_StatusSending);
  Verdict verdict;
  Answer answer;
  int rv = order({request}, needsTan(segment), &verdict, &answer);
  // order() leaves the verdict filled in even when it returns an abort, and this case must come
  // before the next one, which would report the order as not executed.
  if (rv == VELK_ERROR_USER_ABORTED && isDecoupledWait(verdict.outcome)) {
    // The user may have approved the order on the other device already: its state is known
    // to the bank only, and it must not be sent again without looking there.
    session_.setJobStatus(job, ZV_Transaction_StatusSent);
    session_.progressLog(VELK_LoggerLevel_Warning,
                         std::string("Waiting for the approval aborted: the order's state is unknown (it may have been "
                                     "approved on your device). ") + unknownOutcomeAdvice);
    return rv;
  }
  // With an ended dialog neither case applies: the job stays Sending and settleBrokenJob marks it
  // as Sent, with the advice to check the statements.
  if (rv == VELK_ERROR_USER_ABORTED && !dialog_->ended()) {
    // The bank holds the order without its TAN: it is not executed. (An exchange aborted
    // while it ran leaves the order handed over, its outcome unknown.)
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    session_.progressLog(VELK_LoggerLevel_Notice, "TAN entry aborted: the order was not executed");
    return rv;
  }
  if (rv < 0)
    return rv;
  // The id comes in HICSE for a dated transfer; for the other orders HICDE is looked for, which
  // gives "" when the answer has none. It is kept on the job only if the bank accepted, as a later
  // change or deletion of a standing order needs it.
  std::string id = readOrderId(answer.segments, dated ? "HICSE" : "HICDE");
  if (!id.empty() && jobStatusOf(verdict.outcome) == ZV_Transaction_StatusAccepted)
    ZV_Transaction_SetFiId(job, id.c_str());
  // An accepted dated transfer is Pending because the bank holds it until its day.
  return finishJob(job, verdict, dated ? ZV_Transaction_StatusPending : ZV_Transaction_StatusAccepted);
}

int FintsSession::standingOrders(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account) {
  if (pickVersion(cache_.bank, "HKCDB", {1}) == 0) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    return session_.progressLog(VELK_LoggerLevel_Error, "The bank offers no list of standing orders");
  }
  // Names the formats in which the bank may describe its orders, with the same fallback to
  // pain.001.001.03 as in sendTransfer when it lists none.
  std::vector<std::string> urns = cache_.bank.sepaFormats;
  if (urns.empty())
    urns.push_back(pain001Urn(Pain001Version::V03));
  session_.setJobStatus(job, ZV_Transaction_StatusSending);
  Verdict verdict;
  auto take = [&](const Answer &answer) {
    for (const StandingOrderAnswer &o : readStandingOrders(answer.segments)) {
      TransactionPtr t(ZV_Transaction_new());
      std::string reason;
      // The document gives the transfer itself. An order that cannot be read is logged and left
      // out, and the others on the page still go through.
      if (!readPain001(o.painDocument, t.get(), &reason)) {
        session_.progressLog(VELK_LoggerLevel_Warning, "A standing order of the bank does not read: " + reason);
        continue;
      }
      ZV_Transaction_SetType(t.get(), ZV_Transaction_TypeStandingOrder);
      ZV_Transaction_SetFiId(t.get(), o.orderId.c_str());
      // The reverse of the mapping in sendTransfer: "W" becomes 2, anything else 1. Both places
      // must stay in step, or an order read here would be sent back with another rhythm.
      ZV_Transaction_SetPeriod(t.get(), o.rule.unit == "W" ? 2 : 1);
      ZV_Transaction_SetCycle(t.get(), o.rule.cycle);
      ZV_Transaction_SetExecutionDay(t.get(), o.rule.day);
      // A standing order without an end has no last date; the pointer is then null.
      velk::DatePtr first = dateOfYmd(o.rule.firstYmd), last = dateOfYmd(o.rule.lastYmd);
      ZV_Transaction_SetFirstDate(t.get(), first.get());
      ZV_Transaction_SetLastDate(t.get(), last.get());
      // Ownership passes to the session here; up to this point the smart pointer frees the
      // transaction, as it does when an order is skipped.
      session_.addTransaction(spec, t.release());
    }
  };
  int rv = paged(
      "HKCDB", [&](const std::string &touchdown) { return standingOrderListRequest(account, urns, touchdown); },
      take, &verdict);
  // Unlike statements, take files the orders page by page, so those of pages already received stay
  // in the session even when a later page breaks off.
  if (rv < 0)
    return rv;
  return finishJob(job, verdict, ZV_Transaction_StatusAccepted);
}

}  // namespace zv::fints
