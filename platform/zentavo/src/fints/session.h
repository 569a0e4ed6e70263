#pragma once
// One session of the provider with the bank for one user: the parameter data (anonymous
// dialog when none are cached), the customer system id (synchronisation when none is
// known), the personal dialog with its strong authentication, the jobs, and the dialog end.
#include "cache.h"
#include "dialog.h"

#include <memory>

namespace zv::fints {

// Tries the connection to the bank without sending anything → 0, or negative with the
// reason for the user in *failure.
using ConnectionCheck = std::function<int(std::string *failure)>;

class FintsSession {
public:
  // check (may be NULL: none) is tried before the PIN is asked, unless the session has
  // exchanged messages with the bank already.
  FintsSession(Session &session, Transport transport, ConnectionCheck check = nullptr);
  ~FintsSession();
  FintsSession(const FintsSession &) = delete;
  FintsSession &operator=(const FintsSession &) = delete;

  // Reads the cache and the bank parameters → 0 or negative. Asks nothing.
  int prepare();
  // Asks the PIN, synchronises when needed and opens the personal dialog → 0, -4 aborted,
  // other negatives (a refused PIN is reported to the GUI and never sent again). A refused
  // customer system id leads to one new synchronisation, changed login ids to one login
  // with the new ones.
  int open();
  // Ends the personal dialog and keeps what was learnt → 0 or negative.
  int close();

  // Runs every job of the session in its own message → 0, -4 aborted, other negatives
  // when the dialog broke.
  int runJobs();
  // Reports the user's accounts (from the user parameter data and the SEPA account list)
  // → 0 or negative.
  int reportAccounts();
  // The TAN methods the bank offers the user (those it allows, when it said so).
  std::vector<TanMethod> tanMethods() const;
  // The names of the user's TAN media (HKTAB) → 0 or negative.
  int tanMedia(std::vector<std::string> &names);
  // Reads the user's TAN media and keeps their names in the user's provider data
  // ("tanMedia"), and the first as the medium to use ("tanMedium") when none is → 0, or
  // negative when the dialog broke (a bank without a list of media is no failure).
  int keepTanMedia();

  const UserCache &cache() const { return cache_; }

private:
  int anonymousDialog();
  // Processing preparation with the cached parameter versions and the product's id.
  Segment preparation(bool anonymous) const;
  int synchronise();
  // How a login ended when it did not fail: the dialog is open, or the bank wants a new
  // synchronisation, or it changed the user's ids or sent parameters that change the TAN
  // method (the dialog ended; log in anew).
  enum class Login { Open, SystemIdRefused, Renamed, ParamsChanged };
  int login(Login *result);
  // Keeps the new user and customer id of the bank's code 3072 (user, cache, the next
  // messages) → true when they changed.
  bool adoptNewIds(const Answer &answer);
  int chooseMethod();
  // What the dialog's messages are signed under: the chosen method's security function, or
  // "999" for the PIN only.
  std::string securityFunction() const;
  // The TAN setup of the identification at login and synchronisation: the chosen method's,
  // and process 4 for the identification wherever the bank's parameters want it, whatever
  // the dialog is signed with.
  TanSetup loginTan() const;
  int checkVerdict(const Verdict &verdict, const char *what, bool login);
  // After an exchange in the dialog: forgets a PIN the bank refused and tells the user why
  // the exchange failed → rv.
  int checked(const Dialog &dialog, int rv);
  // Makes the GUI and this session forget the PIN (once).
  void forgetPin();

  void learn(const Answer &answer);
  // True when the bank's parameters want a TAN for the job (its "HK" code).
  bool bankWantsTan(const std::string &code) const;
  // True when the bank wants a TAN for the job and a two-step method is in use.
  bool needsTan(const std::string &code) const;
  int order(std::vector<Segment> segments, bool needsTan, Verdict *verdict, Answer *answer);
  int runJob(ZV_TRANSACTION *job);
  // False when the user parameters name the account and do not allow the order on it.
  bool allowedFor(const ZV_ACCOUNTSPEC *spec, const char *code) const;
  // The banking account as the bank's jobs name it, the sub-account taken from the user
  // parameters → false with the reason when it cannot be named without guessing.
  bool accountRefOf(const ZV_ACCOUNTSPEC *spec, AccountRef *account, std::string *why) const;
  int balance(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account);
  int statements(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account);
  // Fills the IBAN, BIC and name of the user's own account an order names only by bank
  // code and account number (internal transfers).
  void completeOwnAccount(ZV_TRANSACTION *order) const;
  int sendTransfer(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account, const char *code);
  int standingOrders(ZV_TRANSACTION *job, const ZV_ACCOUNTSPEC *spec, const AccountRef &account);
  // Sends the order of each page (request(touchdown point)) until the bank has no more,
  // giving each answer to take → 0 or negative. A touchdown point the bank repeats or leaves
  // out, or more pages than a session follows, make the verdict Incomplete.
  int paged(const std::string &code, const std::function<Segment(const std::string &)> &request,
            const std::function<void(const Answer &)> &take, Verdict *verdict);
  int finishJob(ZV_TRANSACTION *job, const Verdict &verdict, int doneStatus);
  // A job left at 2 (sending) when its exchange broke off (firstMessage: the dialog's number
  // of the job's first message): back to 0 when that message never reached the bank, else a
  // query failed (11) and an order's outcome is unknown (3, and the user is told to look at
  // the account before sending it again).
  void settleBrokenJob(ZV_TRANSACTION *job, int firstMessage);
  TanUser tanUser();

  Session &session_;
  Transport transport_;
  ConnectionCheck checkConnection_;
  bool bankReached_ = false;  // an exchange of this session got the bank's answer
  Party party_;
  UserCache cache_;
  std::string customerId_;
  std::string pin_;
  TanSetup tan_;
  std::unique_ptr<Dialog> dialog_;
  bool cacheChanged_ = false;
  bool pinForgotten_ = false;
  bool mediaRead_ = false;
};

}  // namespace zv::fints
