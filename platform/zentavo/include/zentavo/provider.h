#pragma once
// Providers: the code that speaks to banks.
//
// ZV_Banking_SendCommands sorts the jobs by user (job → account spec → user) and hands each
// user's jobs to the provider the user names, in one Session per user. The provider logs
// in (asking the PIN through the session), runs the jobs, asks for TANs through the
// session, files what the bank sends (statements, balances, standing orders) and sets each
// job's status. The layer does the rest: it adds the job results to the result context,
// keeps the statuses consistent after failures and aborts, and talks to the GUI.
//
// Job statuses a provider sets (ZV_Transaction_Status...):
//   2 sending    the job is being handed to the bank (set it BEFORE the order goes out)
//   3 sent       the bank has the job, no answer yet
//   4 accepted   executed / accepted by the bank
//   5 rejected   the bank refused the order
//   6 pending    the bank accepted the order for later execution
//   11 error     the job failed (also a job the provider refused before sending)
// A provider never sets -1, 0 or 1: those mean "not at the bank" to the program, which may
// cancel such jobs; a job whose message provably never reached the bank goes back to 0
// through Session::setJobNotSent. After a session the layer puts every job the provider left below 2
// back to 0 (new, can be sent again); a job left at -1 after it was handed over counts as
// 2 (the bank may have it).
//
// PINs and TANs pass through the session as std::string; a provider wipes its copies with
// zv::wipeSecret when done and never logs them.
//
// Built-in providers are listed in src/provider_registry.cpp; tests and programs may add
// more to a handle with zv::addProvider.
#include <zentavo/accountspec.h>
#include <zentavo/balance.h>
#include <zentavo/banking.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/user.h>

#include <velkano/gui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// How the user answers a TAN challenge.
enum class TanKind {
  Text,      // types a TAN received otherwise (SMS, list): the plain password dialog
  Flicker,   // holds a TAN generator to a flicker code drawn on the screen
  Image,     // reads a picture (PNG) with a device that shows the TAN
  Decoupled  // confirms the order on another device; nothing is typed
};

// Names "text", "flicker", "image", "decoupled"; fromString gives false for others.
const char *tanKindName(TanKind kind);
bool tanKindFromName(const std::string &name, TanKind *kind);

// A TAN method the bank offers to a user.
struct TanMethod {
  std::string id;    // the provider's id of the method (kept in the user's TanMethod)
  std::string name;  // shown to the user
  TanKind kind = TanKind::Text;
  int minLength = 1;  // a TAN has minLength to maxLength characters (not used for Decoupled)
  int maxLength = 20;
};

// One challenge of the bank for one order.
struct TanChallenge {
  TanKind kind = TanKind::Text;
  std::string title;  // window title
  std::string text;   // the bank's instruction; may hold an "<html>...</html>" part
  // Flicker: the code as hexadecimal digits (an even count), without the sync header the
  // display adds.
  std::string flickerCode;
  // Image: the picture and its type ("image/png").
  std::string mimeType;
  std::vector<uint8_t> image;
  int minLength = 1;
  int maxLength = 20;
};

// Overwrites a secret before it is released.
void wipeSecret(std::string &secret);

struct SessionData;

// One session of one provider for one user. Made by the layer; a provider only uses it.
class Session {
public:
  explicit Session(SessionData &data);
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  ZV_BANKING *banking() const;
  // The user (owned by the session; a provider may change its provider data and TAN method
  // and keep the changes with saveUser).
  ZV_USER *user() const;
  int saveUser();
  // This user's jobs in the caller's order (empty when only accounts are fetched).
  const std::vector<ZV_TRANSACTION *> &jobs() const;
  // The account spec of a job (owned by the session), NULL when unknown.
  const ZV_ACCOUNTSPEC *accountOf(const ZV_TRANSACTION *job) const;
  // Every stored account spec of this user (owned by the session).
  const std::vector<const ZV_ACCOUNTSPEC *> &accounts() const;
  // True when the installed GUI must not ask the user (no certificate is ever accepted then).
  bool nonInteractive() const;

  // Asking the user, through the installed GUI.
  // The user's PIN (the GUI may answer from its PIN cache) → 0, -4 when the user aborted,
  // other negatives.
  int askPin(std::string &pin);
  // How the bank took the PIN: a refused PIN is forgotten by the GUI's cache.
  void reportPin(const std::string &pin, bool accepted);
  // A TAN for the challenge (Text, Flicker, Image), never cached → 0 with a TAN of the
  // challenge's length bounds, -4 aborted, -6 for a Decoupled or malformed challenge, other
  // negatives as the GUI reports them.
  int askTan(const TanChallenge &challenge, std::string &tan);
  // Decoupled: shows the challenge and waits until the user says the order was confirmed
  // on the other device → 0, -4 aborted.
  int waitForConfirmation(const TanChallenge &challenge);
  // A server certificate that needs the user's decision → 0 accepted, negative refused
  // (always refused when nonInteractive()).
  int checkCertificate(const VELK_GUI_CERTINFO &cert);
  // A line for the session's progress display and the log (never a secret) → 0, -4 when
  // the user pressed abort in the progress display.
  int progressLog(int level, const std::string &text);
  // -4 when the user pressed abort in the progress display, else 0 (for waits).
  int checkAbort();

  // Results.
  // Sets a job's status (see the table above).
  void setJobStatus(ZV_TRANSACTION *job, int status);
  // A job set to 2 whose message provably never reached the bank (it failed before it left):
  // back to 0, to be sent again, and no longer counted as handed over.
  void setJobNotSent(ZV_TRANSACTION *job);
  // Files t (statement 128, standing order 258, security 260; untyped = statement) under the
  // account info of the account in the result context; takes t over. Local account fields
  // that t lacks are taken from the account.
  void addTransaction(const ZV_ACCOUNTSPEC *spec, ZV_TRANSACTION *t);
  // Files a balance under the account info of the account; takes balance over.
  void addBalance(const ZV_ACCOUNTSPEC *spec, ZV_BALANCE *balance);
  // Account fetch: one account the bank reports for the user (copied). The layer stores it
  // for the user, as an update of the stored spec with the same IBAN or bank code and
  // account number, else as a new spec.
  void addAccount(const ZV_ACCOUNTSPEC *spec);

private:
  SessionData &data_;
};

class Provider {
public:
  virtual ~Provider() = default;
  // The name users give in ZV_User_SetProvider.
  virtual const char *name() const = 0;
  // Runs session.jobs() at the bank → 0 when the session ran (the statuses tell each job's
  // outcome), -4 when the user aborted (jobs finished before keep their statuses and
  // filed results), other negatives when the session failed.
  virtual int execute(Session &session) = 0;
  // Reads the user's accounts (each with limits for the commands the bank offers for it)
  // and reports them with Session::addAccount → 0, -4, other negatives.
  virtual int fetchAccounts(Session &session) = 0;
  // The TAN methods the bank offers the user → 0 or negative.
  virtual int getTanMethods(Session &session, std::vector<TanMethod> &methods) = 0;
};

using ProviderPtr = std::unique_ptr<Provider>;
// Makes the provider for a handle.
using ProviderFactory = ProviderPtr (*)(ZV_BANKING *banking);

// Adds a provider to the handle, replacing one of the same name → 0, -6 for NULL.
int addProvider(ZV_BANKING *banking, ProviderPtr provider);
// The handle's provider of that name (built-in ones are made on first use), NULL when unknown.
Provider *findProvider(ZV_BANKING *banking, const char *name);
// Names of the built-in and added providers, sorted.
std::vector<std::string> providerNames(ZV_BANKING *banking);

}  // namespace zv

// Runs the stored user's account fetch with its provider and stores the accounts it
// reports → 0, -4 aborted, -51 unknown user or provider, other negatives.
int ZV_Banking_FetchAccounts(ZV_BANKING *banking, uint32_t uniqueUserId);
