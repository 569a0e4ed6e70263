// The dialogs of one provider session: bank parameters, synchronisation, the personal
// dialog with its strong authentication, and its end.
#include "session.h"

#include "../common.h"

#include <zentavo/banking.h>

#include <velkano/error.h>
#include <velkano/logger.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace zv::fints {
namespace {

const char *defaultProductId = "BRINDOR";
const char *defaultProductVersion = "0.9";
const char *pinOnly = "999";

std::string orEmpty(const char *s) {
  return s ? s : "";
}

std::string runtimeText(ZV_BANKING *banking, const char *name, const char *fallback) {
  const char *value = ZV_Banking_RuntimeConfig_GetCharValue(banking, name);
  return value && *value ? value : fallback;
}

std::string providerText(ZV_USER *user, const char *name) {
  return orEmpty(VELK_DB_GetCharValue(ZV_User_GetProviderData(user), name, 0, nullptr));
}

bool contains(const std::vector<std::string> &list, const std::string &item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// How the user answers challenges of the method: by the industry's method family, else by
// the name the bank gives it.
TanKind kindOf(const TanMethodParams &m) {
  if (m.decoupled)
    return TanKind::Decoupled;
  std::string family = m.dkMethod + " " + m.name;
  for (char &c : family)
    c = char(tolower(static_cast<unsigned char>(c)));
  if (family.find("hhd") != std::string::npos || family.find("chiptan") != std::string::npos)
    return TanKind::Flicker;
  if (family.find("photo") != std::string::npos || family.find("qr") != std::string::npos ||
      family.find("ms1") != std::string::npos)
    return TanKind::Image;
  return TanKind::Text;
}

// Login ids the bank hands over: an..30, printable characters without blanks.
bool isLoginId(const std::string &id) {
  return !id.empty() && id.size() <= 30 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The security functions the bank allows the user (code 3920), in its order.
std::vector<std::string> allowedMethodsOf(const std::vector<ReturnCode> &codes) {
  for (const ReturnCode &rc : codes)
    if (rc.code == "3920")
      return rc.params;
  return {};
}

}  // namespace

FintsSession::FintsSession(Session &session, Transport transport, ConnectionCheck check)
    : session_(session), transport_(std::move(transport)), checkConnection_(std::move(check)) {}

FintsSession::~FintsSession() {
  wipeSecret(pin_);
}

int FintsSession::prepare() {
  ZV_USER *user = session_.user();
  party_.bankCode = orEmpty(ZV_User_GetBankCode(user));
  party_.userId = orEmpty(ZV_User_GetUserId(user));
  customerId_ = orEmpty(ZV_User_GetCustomerId(user));
  if (customerId_.empty())
    customerId_ = party_.userId;
  if (party_.bankCode.empty() || party_.userId.empty()) {
    session_.progressLog(VELK_LoggerLevel_Error, "The user needs a bank code and a user id");
    return VELK_ERROR_INVALID;
  }
  int rv = loadCache(session_.banking(), ZV_User_GetUniqueId(user), party_.bankCode, party_.userId, &cache_);
  if (rv < 0)
    return rv;
  party_.systemId = cache_.systemId;
  if (cache_.bank.version == 0 || cache_.bank.tanMethods.empty()) {
    rv = anonymousDialog();
    if (rv < 0)
      return rv;
  }
  return 0;
}

// Bank parameters without credentials; a bank that refuses anonymous dialogs sends them in
// the synchronisation instead.
int FintsSession::anonymousDialog() {
  session_.progressLog(VELK_LoggerLevel_Info, "Reading the bank's parameters");
  Dialog anonymous(transport_, party_, pinOnly, "");
  Answer answer;
  int rv = anonymous.send({identification(party_.bankCode, "", "0", true),
                           preparation(true)},
                          "", &answer);
  if (rv < 0)
    return checked(anonymous, rv);
  bankReached_ = true;
  learn(answer);
  Verdict verdict = judge(answer.codes, 0);
  if (verdict.outcome == Outcome::Failed) {
    session_.progressLog(VELK_LoggerLevel_Warning, "No anonymous access: " + verdict.message);
    return 0;
  }
  if (!anonymous.ended())
    rv = checked(anonymous, anonymous.send({dialogEnd(anonymous.dialogId())}, "", &answer));
  return rv < 0 ? rv : 0;
}

Segment FintsSession::preparation(bool anonymous) const {
  return processingPreparation(cache_.bank.version, anonymous ? 0 : cache_.user.version,
                               runtimeText(session_.banking(), "fintsRegistrationKey", defaultProductId),
                               runtimeText(session_.banking(), "fintsApplicationVersionString", defaultProductVersion));
}

void FintsSession::learn(const Answer &answer) {
  BankParams bank;
  if (readBankParams(answer.segments, &bank) && (bank.version != cache_.bank.version || cache_.bank.tanMethods.empty())) {
    cache_.bank = std::move(bank);
    cacheChanged_ = true;
  }
  UserParams user;
  if (readUserParams(answer.segments, &user)) {
    cache_.user = std::move(user);
    cacheChanged_ = true;
  }
  std::vector<std::string> allowed = allowedMethodsOf(answer.codes);
  if (!allowed.empty() && allowed != cache_.allowedMethods) {
    cache_.allowedMethods = std::move(allowed);
    cacheChanged_ = true;
  }
  for (const Segment &s : answer.segments)
    if (s.code() == "HISYN" && !s.text(1).empty() && s.text(1) != cache_.systemId) {
      cache_.systemId = s.text(1);
      party_.systemId = cache_.systemId;
      cacheChanged_ = true;
    }
}

int FintsSession::checkVerdict(const Verdict &verdict, const char *what, bool login) {
  // Banks lock access after a few wrong PINs: a login the bank refused for any reason makes
  // the GUI forget the PIN, so that it is not sent again without the user typing it.
  if (pinRefused(verdict.outcome) || (login && verdict.outcome == Outcome::Failed)) {
    forgetPin();
    const char *why = verdict.outcome == Outcome::Locked       ? "Access locked by the bank: "
                      : verdict.outcome == Outcome::PinRefused ? "The bank refused the PIN: "
                                                               : "The bank refused the login: ";
    session_.progressLog(VELK_LoggerLevel_Error, why + verdict.message);
    return VELK_ERROR_GENERIC;
  }
  if (jobStatusOf(verdict.outcome) != ZV_Transaction_StatusAccepted) {
    session_.progressLog(VELK_LoggerLevel_Error, std::string(what) + " failed: " + verdict.message);
    return VELK_ERROR_GENERIC;
  }
  return 0;
}

void FintsSession::forgetPin() {
  if (pinForgotten_)
    return;
  pinForgotten_ = true;
  session_.reportPin(pin_, false);
  wipeSecret(pin_);
}

int FintsSession::checked(const Dialog &dialog, int rv) {
  if (dialog.pinRefused())
    forgetPin();
  if (rv < 0 && !dialog.failure().empty())
    session_.progressLog(rv == VELK_ERROR_USER_ABORTED ? VELK_LoggerLevel_Notice : VELK_LoggerLevel_Error,
                         dialog.failure());
  return rv;
}

TanUser FintsSession::tanUser() {
  TanUser user;
  user.askTan = [this](const TanChallenge &c, std::string &tan) {
    TanChallenge challenge = c;
    if (tan_.method.maxTanLength > 0)
      challenge.maxLength = std::min(tan_.method.maxTanLength, 256);
    return session_.askTan(challenge, tan);
  };
  user.confirm = [this](const TanChallenge &c) { return session_.waitForConfirmation(c); };
  user.wait = [this](int seconds, const TanChallenge &challenge) {
    // What the user approves is the bank's text, as the TAN dialog would show it.
    session_.progressLog(VELK_LoggerLevel_Notice, "Waiting for the approval on your device" +
                                                      (challenge.text.empty() ? std::string() : ": " + challenge.text));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::clamp(seconds, 0, 600));
    while (std::chrono::steady_clock::now() < until) {
      if (session_.checkAbort() < 0)
        return VELK_ERROR_USER_ABORTED;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return session_.checkAbort();
  };
  return user;
}

int FintsSession::chooseMethod() {
  const std::vector<TanMethodParams> &offered = cache_.bank.tanMethods;
  auto usable = [&](const TanMethodParams &m) {
    return m.securityFunction != pinOnly &&
           (cache_.allowedMethods.empty() || contains(cache_.allowedMethods, m.securityFunction));
  };
  std::string wanted = orEmpty(ZV_User_GetTanMethod(session_.user()));
  // The user's method when the bank offers it, else the first one it offers.
  const TanMethodParams *chosen = nullptr;
  for (const TanMethodParams &m : offered)
    if (usable(m) && m.securityFunction == wanted)
      chosen = &m;
  for (const TanMethodParams &m : offered)
    if (chosen == nullptr && usable(m))
      chosen = &m;
  if (!wanted.empty() && (chosen == nullptr || chosen->securityFunction != wanted))
    session_.progressLog(VELK_LoggerLevel_Warning,
                         "The bank does not offer the TAN method \"" + wanted + "\" to this user");
  tan_ = TanSetup();
  if (chosen == nullptr)
    return 0;  // PIN only
  // A bank whose TAN segments the client cannot write gets orders signed with the PIN only.
  tan_.version = isWrittenTanVersion(cache_.bank.tanVersion) ? cache_.bank.tanVersion : 0;
  tan_.method = *chosen;
  tan_.kind = kindOf(*chosen);
  tan_.medium = providerText(session_.user(), "tanMedium");
  if (tan_.method.mediumRequired == 2 && tan_.medium.empty())
    session_.progressLog(VELK_LoggerLevel_Warning, "The bank asks for the name of a TAN medium; none is set");
  return 0;
}

std::string FintsSession::securityFunction() const {
  return tan_.version > 0 ? tan_.method.securityFunction : pinOnly;
}

TanSetup FintsSession::loginTan() const {
  const bool wanted = bankWantsTan("HKIDN");
  TanSetup setup = tan_;
  // A bank whose parameters want a TAN for the identification refuses every dialog
  // initialisation without the TAN segment, also one signed with the PIN only (the first
  // synchronisation, a user without two-step method): it goes in the highest version the
  // bank offers.
  if (setup.version == 0 && wanted && isWrittenTanVersion(cache_.bank.tanVersion))
    setup.version = cache_.bank.tanVersion;
  // Version 5 of the TAN segment predates the authentication of the login: it goes with the
  // identification only where the bank's parameters want a TAN for it.
  if (setup.version == 5 && !wanted)
    return TanSetup();
  return setup;
}

int FintsSession::synchronise() {
  session_.progressLog(VELK_LoggerLevel_Info, "Asking the bank for a customer system id");
  chooseMethod();
  // Until the bank has said which methods the user may use (3920, which this dialog brings),
  // it is signed with the PIN only: the first method the bank offers may not be one of them.
  // The TAN segment for the identification still goes where the bank wants it (loginTan).
  if (cache_.allowedMethods.empty())
    tan_ = TanSetup();
  Dialog sync(transport_, party_, securityFunction(), pin_);
  TanUser user = tanUser();
  Verdict verdict;
  Answer answer;
  // The TAN segment of the login goes before the synchronisation order.
  int rv = runOrder(sync,
                    {identification(party_.bankCode, customerId_, "0", false),
                     preparation(false),
                     synchronisation()},
                    loginTan(), user, &verdict, &answer, 2);
  if (rv < 0)
    return checked(sync, rv);
  learn(answer);
  rv = checkVerdict(verdict, "Synchronisation", true);
  if (rv < 0)
    return rv;
  adoptNewIds(answer);
  if (cache_.systemId == "0") {
    session_.progressLog(VELK_LoggerLevel_Error, "The bank sent no customer system id");
    return VELK_ERROR_BAD_DATA;
  }
  Answer end;
  if (!sync.ended())
    rv = checked(sync, sync.send({dialogEnd(sync.dialogId())}, "", &end));
  return rv < 0 ? rv : 0;
}

int FintsSession::open() {
  // The PIN is asked once the bank is reachable under a certificate that is trusted: a
  // refused certificate ends the session before the user types anything.
  if (checkConnection_ && !bankReached_) {
    std::string failure;
    int rv = checkConnection_(&failure);
    if (rv < 0) {
      session_.progressLog(rv == VELK_ERROR_USER_ABORTED ? VELK_LoggerLevel_Notice : VELK_LoggerLevel_Error,
                           failure.empty() ? "The bank could not be reached." : failure);
      return rv;
    }
  }
  int rv = session_.askPin(pin_);
  if (rv < 0)
    return rv;
  // A bank that no longer knows the stored system id gets a new synchronisation, a bank that
  // changed the user's ids a login with the new ones, one whose new parameters change the
  // TAN method a login under that method: each once, so the logins are bounded.
  bool resynchronised = false, renamed = false, relogged = false;
  for (;;) {
    if (cache_.systemId == "0") {
      rv = synchronise();
      if (rv < 0)
        return rv;
    }
    Login result = Login::Open;
    rv = login(&result);
    if (rv < 0)
      return rv;
    // A method that needs the medium's name gets it before the first order needs it.
    if (result == Login::Open)
      return tan_.method.mediumRequired == 2 && tan_.medium.empty() ? keepTanMedia() : 0;
    if (result == Login::SystemIdRefused && !resynchronised) {
      resynchronised = true;
      session_.progressLog(VELK_LoggerLevel_Warning,
                           "The bank does not know this installation's customer system id; asking for a new one");
      cache_.systemId.assign(1, '0');  // "0"; as one character, which GCC 12 does not misread (-Wrestrict)
      party_.systemId = cache_.systemId;
      cacheChanged_ = true;
      continue;
    }
    if (result == Login::Renamed && !renamed) {
      renamed = true;
      continue;
    }
    if (result == Login::ParamsChanged && !relogged) {
      relogged = true;
      continue;
    }
    session_.progressLog(VELK_LoggerLevel_Error, "The bank refused the login again");
    return VELK_ERROR_GENERIC;
  }
}

int FintsSession::login(Login *result) {
  chooseMethod();
  session_.progressLog(VELK_LoggerLevel_Info, "Opening a dialog with the bank");
  dialog_ = std::make_unique<Dialog>(transport_, party_, securityFunction(), pin_);
  TanUser user = tanUser();
  Verdict verdict;
  Answer answer;
  int rv = runOrder(*dialog_,
                    {identification(party_.bankCode, customerId_, party_.systemId, false),
                     preparation(false)},
                    loginTan(), user, &verdict, &answer);
  if (rv < 0) {
    checked(*dialog_, rv);
    dialog_.reset();
    return rv;
  }
  learn(answer);
  const std::string signedWith = securityFunction();
  // Parameters the bank sent with the login count at once: the TAN segment's version and
  // the method follow them (a method the dialog was not signed with needs a new login).
  chooseMethod();
  const bool methodChanged = securityFunction() != signedWith;
  if (verdict.outcome == Outcome::SystemIdRefused) {
    // The bank ended the dialog; the PIN was not judged.
    dialog_.reset();
    *result = Login::SystemIdRefused;
    return 0;
  }
  rv = checkVerdict(verdict, "Login", true);
  if (rv < 0) {
    dialog_.reset();
    return rv;
  }
  session_.reportPin(pin_, true);
  const bool renamed = adoptNewIds(answer);
  if (renamed || methodChanged) {
    // The ids or the method of this dialog are void now: it ends, and the next login uses
    // the new ones.
    if (methodChanged)
      session_.progressLog(VELK_LoggerLevel_Notice, "The bank's parameters changed; logging in again under TAN "
                                                    "method \"" + securityFunction() + "\"");
    Answer end;
    dialog_->send({dialogEnd(dialog_->dialogId())}, "", &end);
    dialog_.reset();
    *result = renamed ? Login::Renamed : Login::ParamsChanged;
  }
  return 0;
}

bool FintsSession::adoptNewIds(const Answer &answer) {
  const ReturnCode *changed = nullptr;
  for (const ReturnCode &rc : answer.codes)
    if (rc.code == "3072")
      changed = &rc;
  if (changed == nullptr)
    return false;
  const std::string userId = changed->params.empty() ? "" : changed->params[0];
  std::string customerId = changed->params.size() > 1 ? changed->params[1] : "";
  if (!isLoginId(userId) || (!customerId.empty() && !isLoginId(customerId))) {
    session_.progressLog(VELK_LoggerLevel_Warning, "The bank announced new login ids that cannot be used");
    return false;
  }
  if (customerId.empty())
    customerId = customerId_ == party_.userId ? userId : customerId_;
  if (userId == party_.userId && customerId == customerId_)
    return false;
  session_.progressLog(VELK_LoggerLevel_Notice,
                       "The bank changed the user id to \"" + userId + "\" and the customer id to \"" + customerId +
                           "\"; the new ids are kept");
  ZV_USER *user = session_.user();
  ZV_User_SetUserId(user, userId.c_str());
  ZV_User_SetCustomerId(user, customerId.c_str());
  int rv = session_.saveUser();
  if (rv < 0)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "The user's new ids could not be stored (%d)", rv);
  party_.userId = userId;
  customerId_ = customerId;
  cache_.userId = userId;
  cacheChanged_ = true;
  return true;
}

int FintsSession::close() {
  int rv = 0;
  // A dialog the bank aborted, or one whose PIN it refused, is left without an end message.
  if (dialog_ && !dialog_->ended()) {
    Answer answer;
    rv = checked(*dialog_, dialog_->send({dialogEnd(dialog_->dialogId())}, "", &answer));
  }
  dialog_.reset();
  if (cacheChanged_) {
    int saved = saveCache(session_.banking(), ZV_User_GetUniqueId(session_.user()), cache_);
    if (saved < 0)
      VELK_LOG_ERROR(ZV_LOGDOMAIN, "The bank's parameters could not be kept (%d)", saved);
    cacheChanged_ = false;
  }
  return rv < 0 ? rv : 0;
}

bool FintsSession::bankWantsTan(const std::string &code) const {
  auto it = cache_.bank.tanRequired.find(code);
  return it != cache_.bank.tanRequired.end() && it->second;
}

bool FintsSession::needsTan(const std::string &code) const {
  return tan_.version > 0 && bankWantsTan(code);
}

int FintsSession::order(std::vector<Segment> segments, bool needsTan, Verdict *verdict, Answer *answer) {
  TanSetup none;
  TanUser user = tanUser();
  int rv = runOrder(*dialog_, std::move(segments), needsTan ? tan_ : none, user, verdict, answer);
  if (rv == 0)
    learn(*answer);
  return checked(*dialog_, rv);
}

std::vector<TanMethod> FintsSession::tanMethods() const {
  std::vector<TanMethod> methods;
  for (const TanMethodParams &m : cache_.bank.tanMethods) {
    if (m.securityFunction == pinOnly ||
        (!cache_.allowedMethods.empty() && !contains(cache_.allowedMethods, m.securityFunction)))
      continue;
    TanMethod method;
    method.id = m.securityFunction;
    method.name = m.name;
    method.kind = kindOf(m);
    if (m.maxTanLength > 0)
      method.maxLength = m.maxTanLength;
    methods.push_back(std::move(method));
  }
  return methods;
}

int FintsSession::tanMedia(std::vector<std::string> &names) {
  int version = pickVersion(cache_.bank, "HKTAB", {4, 5});
  if (version == 0 || !dialog_)
    return VELK_ERROR_NOT_SUPPORTED;
  Verdict verdict;
  Answer answer;
  int rv = order({tanMediaRequest(version)}, needsTan("HKTAB"), &verdict, &answer);
  if (rv < 0)
    return rv;
  rv = checkVerdict(verdict, "Reading the TAN media", false);
  if (rv < 0)
    return rv;
  names = readTanMedia(answer.segments);
  return 0;
}

int FintsSession::keepTanMedia() {
  if (mediaRead_)
    return 0;
  mediaRead_ = true;
  std::vector<std::string> names;
  int rv = tanMedia(names);
  if (rv < 0 || names.empty())
    return rv < 0 && dialog_ && dialog_->ended() ? rv : 0;
  VELK_DB_NODE *data = ZV_User_GetProviderData(session_.user());
  VELK_DB_DeleteVar(data, "tanMedia");
  for (const std::string &n : names)
    VELK_DB_SetCharValue(data, 0, "tanMedia", n.c_str());
  if (VELK_DB_GetCharValue(data, "tanMedium", 0, nullptr) == nullptr)
    VELK_DB_SetCharValue(data, VELK_DB_FLAGS_OVERWRITE_VARS, "tanMedium", names.front().c_str());
  tan_.medium = providerText(session_.user(), "tanMedium");
  return session_.saveUser();
}

}  // namespace zv::fints
