#pragma once
// The bank the test server plays, read from a fixture folder: "bank.conf" (bank code, users,
// TAN methods, accounts and their balances and statement files) and the parameter data in
// the wire syntax, as a bank sends it.
#include "fints/params.h"
#include "fints/syntax.h"

#include <string>
#include <vector>

namespace fintsbank {

using zv::fints::Segment;

struct TanMethod {
  std::string securityFunction;
  bool decoupled = false;
  std::string tanSha256;  // the TAN the user's device shows (not for decoupled methods)
  std::string challenge;
  // The machine-readable HHD data of an optical method: the first for the first order, the
  // next for the next, and so on round.
  std::vector<std::string> hhdChallenges;
};

struct User {
  std::string userId;
  std::string pinSha256;
  // The security functions the user may sign with (code 3920); empty: every method of the
  // bank. A user with a list is refused a message signed under another two-step method.
  std::vector<std::string> allowedMethods;
  std::vector<Segment> userParams;  // HIUPA and HIUPD
  int userParamsVersion = 0;
};

struct Account {
  std::string accountNumber, subAccount, iban, productName;  // iban may be empty
  std::string balance;                  // "C:1523,45:EUR:20261214"
  std::vector<std::string> mt940Pages;  // one page per answer, paged with touchdown points
  std::vector<std::string> camtReports;
};

struct Fixture {
  std::string bankCode, bic, systemId, refusedCreditorIban, tanMedium;
  int decoupledPolls = 0;
  int tanRetries = 0;        // new TANs the bank takes for an order after a wrong one
  int systemIdRefusals = 0;  // logins whose customer system id the bank refuses
  std::string renamedUserId; // the new id of every user (announced at login)
  // The login (identification and synchronisation) needs a TAN or an approval; the customer
  // system id, the parameter data and the allowed methods come with the answer that asks
  // for it, not with the one after.
  bool loginTan = false;
  // Answers that go wrong, "<kind>:<job code>" each, for the first message that carries
  // the job (see Variation::faults).
  std::vector<std::string> faults;
  std::vector<Segment> bankParams;
  zv::fints::BankParams params;  // what bankParams say, read with the client's reader
  std::vector<User> users;
  std::vector<TanMethod> tanMethods;
  std::vector<Account> accounts;
};

// How a test bends the fixture: pollSeconds >= 0 replaces the waits of decoupled methods in
// the parameter data; the jobs of hiddenJobs ("HKCAZ") are left out of them, as for a bank
// that does not offer them (or only the version named, as in "HKTAN:6"); tanRetries lets a wrong TAN be followed by a new one (that many
// times per order); the next systemIdRefusals logins with a customer system id are refused
// as if the bank did not know the id; renamedUserId is announced as a user's new id (code
// 3072) at each login outside a synchronisation under the old id, and taken as that user's
// id from then on. faults ("<kind>:<job code>") spoil the answer to the first message
// carrying the job after the bank processed it: "cut" leaves out its trailer, "http500" and
// "http503" answer with that HTTP status, "redirect" with 307 to "https://fints.example/neu",
// "oversized" with a body larger than any bank message, "silent" not at all (until the
// server ends), and "timeout" aborts the dialog (9800) for a time-out (9120) without
// processing the message.
struct Variation {
  int pollSeconds = -1;
  std::vector<std::string> hiddenJobs;
  int tanRetries = 0;
  int systemIdRefusals = 0;
  std::string renamedUserId;
  std::vector<std::string> faults;
};

// Reads the fixture folder → true, or false with the reason.
bool loadFixture(const std::string &folder, const Variation &variation, Fixture *fixture, std::string *error);

}  // namespace fintsbank
