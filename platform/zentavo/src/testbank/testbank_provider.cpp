// The scripted test bank provider (TESTBANK.md): login with PIN, balances, statements,
// standing orders, transfers with TAN challenges, scripted refusals and errors.
#include "testbank.h"

#include "testbank_script.h"

#include "../common.h"

#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <cstdio>

namespace zv::testbank {
namespace {

// Decoupled confirmations: "Continue" presses before the bank gives up.
const int maxConfirmationPolls = 10;

// Tests two ranges of command numbers, so it depends on the order of the command constants.
// offeredCommands lists the same two ranges, and a command added outside them has to be added in
// both places, or run() answers it as not offered.
bool needsTan(int command) {
  return (command >= ZV_Transaction_CommandTransfer && command <= ZV_Transaction_CommandInternalTransfer) ||
         (command >= ZV_Transaction_CommandSepaTransfer && command <= ZV_Transaction_CommandSepaInternalTransfer);
}

// The orders that refuses() checks against the amount limit and the refused IBANs. Other commands
// that need a TAN, such as creating a standing order, are accepted once they are authorised.
bool isTransfer(int command) {
  switch (command) {
  case ZV_Transaction_CommandTransfer:
  case ZV_Transaction_CommandInternalTransfer:
  case ZV_Transaction_CommandCreateDatedTransfer:
  case ZV_Transaction_CommandSepaTransfer:
  case ZV_Transaction_CommandSepaInternalTransfer:
  case ZV_Transaction_CommandSepaCreateDatedTransfer:
    return true;
  default:
    return false;
  }
}

bool createsStandingOrder(int command) {
  return command == ZV_Transaction_CommandCreateStandingOrder || command == ZV_Transaction_CommandSepaCreateStandingOrder;
}

std::string textOrEmpty(const char *s) {
  return s ? s : "";
}

// A BCD data element of the flicker code: its length byte and digits padded with "F".
std::string bcdElement(std::string digits) {
  // Two digits share a byte, so an odd count is filled up: "7" becomes "7F" with length "01",
  // together "017F".
  if (digits.size() % 2 != 0)
    digits += 'F';
  char length[3];
  snprintf(length, sizeof(length), "%02X", unsigned(digits.size() / 2));
  return length + digits;
}

std::string digitsOnly(const std::string &s) {
  std::string digits;
  for (char c : s)
    if (c >= '0' && c <= '9')
      digits += c;
  return digits;
}

std::string amountText(const ZV_TRANSACTION *job) {
  // A value that cannot be formatted gives an empty text, which flickerCodeOf replaces by "0".
  velk::BufferPtr buf = newBuffer();
  if (ZV_Value_toHumanReadableString(ZV_Transaction_GetValue(job), buf.get(), 2, 1) < 0)
    return "";
  return VELK_Buffer_GetStart(buf.get());
}

// Builds the code from job id, recipient and amount, each as an element with its own length, with
// the length of the whole in front. Job 7, a recipient of ten digits and 1250 cents give elements
// of 2, 6 and 3 bytes, so the code starts with "0B" for 11.
std::string flickerCodeOf(const ZV_TRANSACTION *job) {
  // The letters of an IBAN drop out here; the account number steps in when the job has no IBAN.
  std::string remote = digitsOnly(textOrEmpty(ZV_Transaction_GetRemoteIban(job)));
  if (remote.empty())
    remote = digitsOnly(textOrEmpty(ZV_Transaction_GetRemoteAccountNumber(job)));
  // Keeps the last ten digits, the end of the account number, where recipients at the same bank
  // differ.
  if (remote.size() > 10)
    remote = remote.substr(remote.size() - 10);
  std::string cents = digitsOnly(amountText(job));
  std::string body = bcdElement(std::to_string(ZV_Transaction_GetUniqueId(job))) +
                     bcdElement(remote.empty() ? "0" : remote) + bcdElement(cents.empty() ? "0" : cents);
  char length[3];
  snprintf(length, sizeof(length), "%02X", unsigned(body.size() / 2));
  return length + body;
}

bool dateWithin(const VELK_DATE *date, const VELK_DATE *first, const VELK_DATE *last) {
  // A record without a date is delivered whatever range the job asks for. Both bounds count as
  // inside the range, and a missing bound leaves that side open.
  if (date == nullptr)
    return true;
  if (first != nullptr && VELK_Date_Compare(date, first) < 0)
    return false;
  return last == nullptr || VELK_Date_Compare(date, last) <= 0;
}

// Plays the bank's side of one login: login() has to succeed before run() is called for the jobs.
// It holds references to the session and the script, so both must outlive it. Results reach the
// caller in two ways: a job's own outcome is set as its status, while a negative return value ends
// the whole session.
class TestBankSession {
public:
  TestBankSession(Session &session, BankScript &script) : session_(session), script_(script) {}
  // Covers the ways out of login() that come before its own wipe, such as a PIN entry that fails
  // after pin_ was filled.
  ~TestBankSession() { wipeSecret(pin_); }

  // Connects and logs in → 0, -4, other negatives.
  int login() {
    if (script_.unreachable) {
      session_.progressLog(VELK_LoggerLevel_Error, "The bank cannot be reached");
      return VELK_ERROR_IO;
    }
    for (const CertificateScript &c : script_.certificate) {
      // The struct borrows the strings of the script, which stays alive during the call. The
      // values are matched by position, so their order must follow the fields of
      // VELK_GUI_CERTINFO.
      VELK_GUI_CERTINFO cert = {c.subject.c_str(),   c.issuer.c_str(),     c.fingerprint.c_str(),
                                c.validFrom.c_str(), c.validUntil.c_str(), c.statusText.c_str()};
      int rv = session_.checkCertificate(cert);
      if (rv < 0) {
        session_.progressLog(VELK_LoggerLevel_Error, "The bank's certificate was not accepted");
        // An abort by the user keeps its code so that callers can tell it from a refusal; other
        // failures become a generic error.
        return rv == VELK_ERROR_USER_ABORTED ? rv : VELK_ERROR_GENERIC;
      }
    }
    int rv = session_.askPin(pin_);
    if (rv < 0)
      return rv;
    // A script without a user id accepts every user.
    bool userOk = script_.userId.empty() || script_.userId == textOrEmpty(ZV_User_GetUserId(session_.user()));
    bool accepted = userOk && sha256Hex(pin_) == script_.pinDigest;
    // The verdict is reported while pin_ still holds the PIN; the wipe has to come after it. A
    // wrong user id also counts as not accepted here, even when the PIN matches.
    session_.reportPin(pin_, accepted);
    wipeSecret(pin_);
    if (!accepted) {
      session_.progressLog(VELK_LoggerLevel_Error, "Login refused by the bank: wrong user id or PIN");
      return VELK_ERROR_GENERIC;
    }
    session_.progressLog(VELK_LoggerLevel_Notice, "Logged in at " + script_.bankName);
    return 0;
  }

  // Runs one job → 0 when the session may go on, -4 when the user aborted.
  int run(ZV_TRANSACTION *job) {
    // The lookup has two steps, from the job to the session's account and from there to the
    // script's; a failure in either ends the job before it is marked as sending.
    const ZV_ACCOUNTSPEC *spec = session_.accountOf(job);
    const AccountScript *account = spec ? script_.findAccount(spec) : nullptr;
    int command = ZV_Transaction_GetCommand(job);
    if (account == nullptr)
      return fail(job, "The bank does not know the account");
    // A command the account does not offer and one scripted to fail look the same to the user:
    // sent, then refused.
    if (!account->offers(command) || account->failCommands.count(command) != 0) {
      session_.setJobStatus(job, ZV_Transaction_StatusSending);
      return fail(job, "The bank refused the job");
    }
    // A read is answered at once: the job is sent, its records filed, then accepted.
    auto answerRead = [&](const auto &fileRecords) {
      session_.setJobStatus(job, ZV_Transaction_StatusSending);
      fileRecords();
      session_.setJobStatus(job, ZV_Transaction_StatusAccepted);
      return 0;
    };
    switch (command) {
    case ZV_Transaction_CommandGetBalance:
      return answerRead([&] {
        // Copies are filed, as the script keeps its own records and may have to answer a second
        // job from them.
        for (const BalancePtr &b : account->balances)
          session_.addBalance(spec, ZV_Balance_dup(b.get()));
      });
    case ZV_Transaction_CommandGetTransactions:
      return answerRead([&] {
        for (const TransactionPtr &t : account->statements)
          if (dateWithin(ZV_Transaction_GetDate(t.get()), ZV_Transaction_GetFirstDate(job),
                         ZV_Transaction_GetLastDate(job)))
            session_.addTransaction(spec, ZV_Transaction_dup(t.get()));
      });
    case ZV_Transaction_CommandGetStandingOrders:
    case ZV_Transaction_CommandGetSepaStandingOrders:
      return answerRead([&] {
        for (const TransactionPtr &t : account->standingOrders)
          session_.addTransaction(spec, ZV_Transaction_dup(t.get()));
      });
    default:
      break;
    }
    // What is left is either an order or something this bank cannot do; the latter fails without
    // asking for a TAN.
    if (!needsTan(command)) {
      session_.setJobStatus(job, ZV_Transaction_StatusSending);
      return fail(job, "The bank does not offer the job");
    }
    return runOrder(job);
  }

private:
  // Ends one job without ending the session: it returns 0, so "return fail(...)" in run() and
  // runOrder() lets the following jobs proceed.
  int fail(ZV_TRANSACTION *job, const std::string &why) {
    session_.setJobStatus(job, ZV_Transaction_StatusError);
    session_.progressLog(VELK_LoggerLevel_Error, "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + ": " + why);
    return 0;
  }

  // An order that needs a TAN: the challenge, then the bank's decision.
  int runOrder(ZV_TRANSACTION *job) {
    // The script falls back to its first method when the user's choice is unknown, so NULL means
    // that it lists none.
    const TanMethodScript *method = script_.tanMethod(textOrEmpty(ZV_User_GetTanMethod(session_.user())));
    if (method == nullptr)
      return fail(job, "The bank offers no TAN method");
    TanChallenge challenge;
    challenge.kind = method->method.kind;
    challenge.title = "TAN for job " + std::to_string(ZV_Transaction_GetUniqueId(job));
    challenge.text = "Order of " + amountText(job) + " to " + textOrEmpty(ZV_Transaction_GetRemoteName(job)) + ".";
    challenge.minLength = method->method.minLength;
    challenge.maxLength = method->method.maxLength;
    bool authorised = false;
    if (challenge.kind == TanKind::Decoupled) {
      int presses = 0;
      // With confirmations 3 the third press authorises the order. A script that asks for more
      // than maxConfirmationPolls is never satisfied: the loop ends after ten presses and the
      // order fails below as not accepted.
      while (!authorised && presses < maxConfirmationPolls) {
        int rv = session_.waitForConfirmation(challenge);
        if (rv < 0)
          return rv == VELK_ERROR_USER_ABORTED ? rv : fail(job, "No confirmation");
        authorised = ++presses >= method->confirmations;
      }
      // Set after the user has confirmed, so an aborted order never shows as sending.
      session_.setJobStatus(job, ZV_Transaction_StatusSending);
    } else {
      if (challenge.kind == TanKind::Flicker)
        challenge.flickerCode = flickerCodeOf(job);
      if (challenge.kind == TanKind::Image) {
        challenge.mimeType = "image/png";
        challenge.image = method->image;
      }
      std::string tan;
      // An abort stops the session and leaves the job's status untouched, while another failure
      // costs just this job.
      int rv = session_.askTan(challenge, tan);
      if (rv == VELK_ERROR_USER_ABORTED)
        return rv;
      if (rv < 0)
        return fail(job, "No TAN");
      session_.setJobStatus(job, ZV_Transaction_StatusSending);
      // The script holds digests instead of TANs, so the entry is hashed before the lookup. One
      // method may list several digests, and each of them authorises.
      authorised = method->tanDigests.count(sha256Hex(tan)) != 0;
      wipeSecret(tan);
    }
    if (!authorised)
      return fail(job, "The TAN was not accepted");
    // Checked after the TAN, so a refused transfer has gone through its whole challenge first. The
    // job ends as rejected, which is distinct from the error status that fail() sets.
    if (isTransfer(ZV_Transaction_GetCommand(job)) && refuses(job)) {
      session_.setJobStatus(job, ZV_Transaction_StatusRejected);
      session_.progressLog(VELK_LoggerLevel_Warning,
                           "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + " rejected by the bank");
      return 0;
    }
    session_.setJobStatus(job, ZV_Transaction_StatusAccepted);
    // A bank names the standing order it made by an order id of its own.
    if (createsStandingOrder(ZV_Transaction_GetCommand(job)))
      ZV_Transaction_SetFiId(job, ("SO" + std::to_string(ZV_Transaction_GetUniqueId(job))).c_str());
    return 0;
  }

  bool refuses(const ZV_TRANSACTION *job) const {
    const ZV_VALUE *value = ZV_Transaction_GetValue(job);
    if (value == nullptr)
      return true;
    if (script_.maxAmount) {
      // Works on a copy, because the job is const and the sign has to go before the comparison.
      // With a limit of 100, both 100 and -100 pass and 100.01 is refused.
      ValuePtr amount(ZV_Value_dup(value));
      if (ZV_Value_IsNegative(amount.get()))
        ZV_Value_Negate(amount.get());
      if (ZV_Value_Compare(amount.get(), script_.maxAmount.get()) > 0)
        return true;
    }
    // Compared as text, so the job's IBAN has to be written just as in the script.
    return script_.rejectIbans.count(textOrEmpty(ZV_Transaction_GetRemoteIban(job))) != 0;
  }

  Session &session_;
  BankScript &script_;
  std::string pin_;
};

// The provider the rest of the program talks to. It keeps no state between calls: each call reads
// the script again, so edits to the file show at the next one. execute and fetchAccounts go
// through withLogin, while getTanMethods needs no PIN.
class TestBank : public Provider {
public:
  const char *name() const override { return "testbank"; }

  int execute(Session &session) override {
    return withLogin(session, [&](const BankScript &, TestBankSession &bank) {
      for (ZV_TRANSACTION *job : session.jobs()) {
        // A negative result from the log means the user wants to stop; it is checked before each
        // job, so the jobs not yet run keep their status.
        if (session.progressLog(VELK_LoggerLevel_Info,
                                "Job " + std::to_string(ZV_Transaction_GetUniqueId(job)) + ": " +
                                    ZV_Transaction_Command_toString(ZV_Transaction_GetCommand(job))) < 0)
          return VELK_ERROR_USER_ABORTED;
        int rv = bank.run(job);
        if (rv < 0)
          return rv;
      }
      return 0;
    });
  }

  int fetchAccounts(Session &session) override {
    return withLogin(session, [&](const BankScript &script, TestBankSession &) {
      for (const AccountScript &account : script.accounts) {
        AccountSpecPtr spec(ZV_AccountSpec_dup(account.spec.get()));
        zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
        // Each offered command gets an entry with the same newly made limits, in which nothing has
        // been set.
        for (int command : offeredCommands(account))
          ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, limits.get());
        session.addAccount(spec.get());
      }
      return 0;
    });
  }

  int getTanMethods(Session &session, std::vector<TanMethod> &methods) override {
    BankScript script;
    int rv = readScript(textOrEmpty(ZV_User_GetServerUrl(session.user())), script);
    if (rv < 0)
      return rv;
    for (const TanMethodScript &m : script.tanMethods)
      methods.push_back(m.method);
    return 0;
  }

private:
  // Reads the user's script, logs in and runs work(script, bank) → its result or the failure.
  template <typename Work>
  static int withLogin(Session &session, Work work) {
    // Declared before bank, which refers to it, so that it is destroyed after bank.
    BankScript script;
    int rv = readScript(textOrEmpty(ZV_User_GetServerUrl(session.user())), script);
    if (rv < 0)
      return rv;
    TestBankSession bank(session, script);
    rv = bank.login();
    return rv < 0 ? rv : work(script, bank);
  }

  // A script account without a list of commands is announced with everything run() can carry out:
  // the four reads and both ranges of needsTan.
  static std::vector<int> offeredCommands(const AccountScript &account) {
    if (!account.commands.empty())
      return {account.commands.begin(), account.commands.end()};
    std::vector<int> all = {ZV_Transaction_CommandGetBalance, ZV_Transaction_CommandGetTransactions,
                            ZV_Transaction_CommandGetStandingOrders, ZV_Transaction_CommandGetSepaStandingOrders};
    for (int c = ZV_Transaction_CommandTransfer; c <= ZV_Transaction_CommandInternalTransfer; c++)
      all.push_back(c);
    for (int c = ZV_Transaction_CommandSepaTransfer; c <= ZV_Transaction_CommandSepaInternalTransfer; c++)
      all.push_back(c);
    return all;
  }
};

}  // namespace
}  // namespace zv::testbank

zv::ProviderPtr zv::makeTestBankProvider(ZV_BANKING *) {
  return std::make_unique<testbank::TestBank>();
}
