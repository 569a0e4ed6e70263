// The session a provider works with: the user's data, the GUI requests (PIN, TAN,
// certificates, progress) and the filing of results into the result context.
#include "session_internal.h"

#include "banking_internal.h"
#include "common.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <string.h>

#include <cctype>

namespace {

// Lets a provider work on one SessionData: loadSessionUser fills it with copies of the user and of
// that user's account specs, and Session then reads and changes that same data, so it must outlive
// the session. PIN and TAN requests both run through askSecret, which checks the length of the
// answer and wipes its buffer. Transactions and balances both reach the result context through
// accountInfoOf, which finds or creates the entry of their account. Failures come back as negative
// codes, and a user's abort keeps its own code so that callers can tell it from an error.
const int pinMinLength = 4;
const int pinMaxLength = 64;
// Upper bound for the maxLength a challenge may ask for; askSecret sizes its buffer from that
// number.
const int tanLimit = 256;

// Optical sub-methods of the GUI's password request.
const int opticalFlicker = 3;
const int opticalImage = 5;

// Builds the name under which the GUI knows this PIN, such as "PIN_de_12345678_anna". A missing
// part stays empty but keeps its underscore. askPin and reportPin must use the same token, or the
// reported status would not belong to the PIN that was entered.
std::string pinToken(const ZV_USER *user) {
  auto part = [](const char *s) { return std::string(s ? s : ""); };
  return "PIN_" + part(ZV_User_GetCountry(user)) + "_" + part(ZV_User_GetBankCode(user)) + "_" +
         part(ZV_User_GetUserId(user));
}

std::string userLabel(const ZV_USER *user) {
  const char *name = ZV_User_GetUserName(user);
  // Only a null name falls back to the user id; an empty name is used as it is.
  if (name == nullptr)
    name = ZV_User_GetUserId(user);
  return name ? name : "?";
}

// An empty string passes, so askTan tests for emptiness itself. The cast is needed because
// isxdigit is undefined for negative char values.
bool isHexDigits(const std::string &s) {
  for (char c : s)
    if (!isxdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

// A NUL-terminated secret buffer that is wiped when it goes away.
class SecretBuffer {
public:
  explicit SecretBuffer(int size) : bytes_(size_t(size), '\0') {}
  // explicit_bzero is used because the compiler may drop a plain memset on memory that is about to
  // be freed.
  ~SecretBuffer() { explicit_bzero(bytes_.data(), bytes_.size()); }
  char *data() { return bytes_.data(); }
  int size() const { return int(bytes_.size()); }

private:
  std::vector<char> bytes_;
};

// Asks the installed GUI for a secret of minLength to maxLength characters → 0 with secret
// filled, or the GUI's negative answer; an answer of the wrong length gives -101.
int askSecret(uint32_t flags, const std::string &token, const std::string &title,
              const std::string &text, int minLength, int maxLength, VELK_GUI_PASSWORD_METHOD method,
              VELK_DB_NODE *params, std::string &secret) {
  // One byte more than the longest answer leaves room for the terminator: 65 bytes for a PIN of up
  // to 64 characters.
  SecretBuffer buffer(maxLength + 1);
  int rv = VELK_Gui_GetPassword(flags, token.c_str(), title.c_str(), text.c_str(), buffer.data(),
                                minLength, buffer.size(), method, params, 0);
  if (rv < 0)
    return rv;
  // Ends the string at the last byte whatever the GUI wrote, so that strlen stays inside the
  // buffer.
  buffer.data()[maxLength] = '\0';
  int length = int(strlen(buffer.data()));
  // The length is checked again here instead of relying on the GUI to keep the limits; the log
  // line gives the length but not the secret.
  if (length < minLength || length > maxLength) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "The answer has a wrong length (%d, %d-%d)", length, minLength,
                   maxLength);
    return VELK_ERROR_BAD_DATA;
  }
  // The old value is wiped first, since assign may move to new memory and release the old
  // characters unwiped.
  zv::wipeSecret(secret);
  secret.assign(buffer.data(), size_t(length));
  return 0;
}

// The local account fields a filed transaction lacks, taken from its account spec.
void fillMissingLocalFields(ZV_TRANSACTION *t, const ZV_ACCOUNTSPEC *spec) {
// Each field is filled on its own and only when null, so whatever the provider already set wins,
// even an empty string. For the unique account id below, 0 counts as missing.
#define ZV_FILL_LOCAL(TGet, TSet, SGet) \
  if (TGet(t) == nullptr)               \
    TSet(t, SGet(spec));
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalCountry, ZV_Transaction_SetLocalCountry, ZV_AccountSpec_GetCountry)
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalBankCode, ZV_Transaction_SetLocalBankCode, ZV_AccountSpec_GetBankCode)
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalAccountNumber, ZV_Transaction_SetLocalAccountNumber,
                ZV_AccountSpec_GetAccountNumber)
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalIban, ZV_Transaction_SetLocalIban, ZV_AccountSpec_GetIban)
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalBic, ZV_Transaction_SetLocalBic, ZV_AccountSpec_GetBic)
  ZV_FILL_LOCAL(ZV_Transaction_GetLocalName, ZV_Transaction_SetLocalName, ZV_AccountSpec_GetOwnerName)
#undef ZV_FILL_LOCAL
  if (ZV_Transaction_GetUniqueAccountId(t) == 0)
    ZV_Transaction_SetUniqueAccountId(t, ZV_AccountSpec_GetUniqueId(spec));
}

// The account info of the account in ctx, created with the account's identity when missing.
ZV_IMEXPORTER_ACCOUNTINFO *accountInfoOf(ZV_IMEXPORTER_CONTEXT *ctx, const ZV_ACCOUNTSPEC *spec) {
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(
      ctx, ZV_AccountSpec_GetUniqueId(spec), ZV_AccountSpec_GetIban(spec),
      ZV_AccountSpec_GetBankCode(spec), ZV_AccountSpec_GetAccountNumber(spec), 0);
  if (info == nullptr)
    return nullptr;
// Name is pasted into the getter and setter of the account info and into the getter of the spec,
// so a field listed here must be called the same in both types.
#define ZV_FILL_INFO(Name)                                \
  if (ZV_ImExporterAccountInfo_Get##Name(info) == nullptr) \
    ZV_ImExporterAccountInfo_Set##Name(info, ZV_AccountSpec_Get##Name(spec));
  ZV_FILL_INFO(BankCode)
  ZV_FILL_INFO(AccountNumber)
  ZV_FILL_INFO(Iban)
  ZV_FILL_INFO(Bic)
  ZV_FILL_INFO(BankName)
  ZV_FILL_INFO(AccountName)
  ZV_FILL_INFO(OwnerName)
  ZV_FILL_INFO(Currency)
#undef ZV_FILL_INFO
  if (ZV_ImExporterAccountInfo_GetAccountId(info) == 0)
    ZV_ImExporterAccountInfo_SetAccountId(info, ZV_AccountSpec_GetUniqueId(spec));
  return info;
}

}  // namespace

namespace zv {

// tanKindFromName compares against these names, so a new kind needs a case here and an entry in
// the list there.
const char *tanKindName(TanKind kind) {
  switch (kind) {
  case TanKind::Text:
    return "text";
  case TanKind::Flicker:
    return "flicker";
  case TanKind::Image:
    return "image";
  case TanKind::Decoupled:
    return "decoupled";
  }
  return "text";
}

// Ignores case, so "FLICKER" gives TanKind::Flicker. On false, *kind is left untouched.
bool tanKindFromName(const std::string &name, TanKind *kind) {
  for (TanKind k : {TanKind::Text, TanKind::Flicker, TanKind::Image, TanKind::Decoupled})
    if (equalsIgnoreCase(name, tanKindName(k))) {
      *kind = k;
      return true;
    }
  return false;
}

void wipeSecret(std::string &secret) {
  // clear() alone only sets the length to 0 and would leave the characters in memory.
  if (!secret.empty())
    explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

// Adds to the account lists without clearing them, so data should be fresh; a second call would
// list the accounts twice.
int loadSessionUser(SessionData &data, ZV_BANKING *banking, const ZV_USER *user,
                    const ZV_ACCOUNTSPEC_LIST *specs) {
  data.banking = banking;
  data.user.reset(ZV_User_dup(user));
  if (!data.user)
    return VELK_ERROR_INVALID;
  for (const ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs); s; s = ZV_AccountSpec_List_Next(s)) {
    if (ZV_AccountSpec_GetUniqueUserId(s) != ZV_User_GetUniqueId(user))
      continue;
    data.ownedSpecs.emplace_back(ZV_AccountSpec_dup(s));
    // The plain pointer stays valid when ownedSpecs grows, because only the owning pointers move,
    // not the specs they point to.
    data.accounts.push_back(data.ownedSpecs.back().get());
  }
  return 0;
}

Session::Session(SessionData &data) : data_(data) {}

ZV_BANKING *Session::banking() const {
  return data_.banking;
}

ZV_USER *Session::user() const {
  return data_.user.get();
}

// The session holds a copy of the user, so changes made through user() reach the stored user only
// by this call.
int Session::saveUser() {
  return ZV_Banking_AddUser(data_.banking, data_.user.get());
}

const std::vector<ZV_TRANSACTION *> &Session::jobs() const {
  return data_.jobs;
}

const ZV_ACCOUNTSPEC *Session::accountOf(const ZV_TRANSACTION *job) const {
  uint32_t id = ZV_Transaction_GetUniqueAccountId(job);
  // Id 0 means that the job names no account; without that test it would match a spec that has no
  // id yet.
  for (const ZV_ACCOUNTSPEC *spec : data_.accounts)
    if (id != 0 && ZV_AccountSpec_GetUniqueId(spec) == id)
      return spec;
  return nullptr;
}

const std::vector<const ZV_ACCOUNTSPEC *> &Session::accounts() const {
  return data_.accounts;
}

bool Session::nonInteractive() const {
  VELK_GUI *gui = VELK_Gui_GetGui();
  // With no GUI installed nobody can answer, so that counts as non-interactive too.
  return gui == nullptr || (VELK_Gui_GetFlags(gui) & VELK_GUI_FLAGS_NONINTERACTIVE) != 0;
}

int Session::askPin(std::string &pin) {
  const ZV_USER *u = user();
  std::string text = "Please enter the PIN of user \"" + userLabel(u) + "\" at the bank \"" +
                     std::string(ZV_User_GetBankCode(u) ? ZV_User_GetBankCode(u) : "") + "\".";
  int rv = askSecret(0, pinToken(u), "Enter PIN", text, pinMinLength, pinMaxLength,
                     VELK_Gui_PasswordMethod_Text, nullptr, pin);
  if (rv == VELK_ERROR_USER_ABORTED)
    VELK_LOG_NOTICE(ZV_LOGDOMAIN, "PIN entry aborted by the user");
  else if (rv < 0)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "No PIN for user \"%s\" (%d)", userLabel(u).c_str(), rv);
  return rv;
}

void Session::reportPin(const std::string &pin, bool accepted) {
  VELK_Gui_SetPasswordStatus(pinToken(user()).c_str(), pin.c_str(),
                             accepted ? VELK_Gui_PasswordStatus_Ok : VELK_Gui_PasswordStatus_Bad, 0);
}

int Session::askTan(const TanChallenge &challenge, std::string &tan) {
  // Checked before anything is built, as askSecret relies on sane limits: 1 to 256 passes, while a
  // minimum of 0 or a maximum of 257 is refused.
  if (challenge.minLength < 1 || challenge.maxLength < challenge.minLength ||
      challenge.maxLength > tanLimit)
    return VELK_ERROR_INVALID;
  std::string title = challenge.title.empty() ? "Enter TAN" : challenge.title;
  std::string token = "TAN_" + pinToken(user());
  velk::DbNodePtr params(VELK_DB_Group_new("tanParams"));
  VELK_GUI_PASSWORD_METHOD method = VELK_Gui_PasswordMethod_Text;
  switch (challenge.kind) {
  case TanKind::Text:
    // A plain text TAN needs no parameters, so askSecret gets a null node.
    params.reset();
    break;
  case TanKind::Flicker:
    // Two hex digits make one byte, so the code needs an even count: "11A4" passes, "11A" is
    // refused.
    if (challenge.flickerCode.empty() || challenge.flickerCode.size() % 2 != 0 ||
        !isHexDigits(challenge.flickerCode))
      return VELK_ERROR_INVALID;
    method = VELK_Gui_PasswordMethod_OpticalHHD;
    VELK_DB_SetIntValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "tanMethodId", opticalFlicker);
    VELK_DB_SetCharValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "challenge",
                         challenge.flickerCode.c_str());
    break;
  case TanKind::Image:
    if (challenge.image.empty() || challenge.mimeType.empty())
      return VELK_ERROR_INVALID;
    method = VELK_Gui_PasswordMethod_OpticalHHD;
    VELK_DB_SetIntValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "tanMethodId", opticalImage);
    VELK_DB_SetCharValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "mimeType",
                         challenge.mimeType.c_str());
    VELK_DB_SetBinValue(params.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "imageData", challenge.image.data(),
                        uint32_t(challenge.image.size()));
    break;
  case TanKind::Decoupled:
    // Here no TAN is typed; such a challenge goes to waitForConfirmation.
    return VELK_ERROR_INVALID;
  }
  // NOCACHE because a TAN is good for one order only, so an earlier answer must not be used again.
  int rv = askSecret(VELK_GUI_INPUT_FLAGS_NOCACHE, token, title, challenge.text, challenge.minLength,
                     challenge.maxLength, method, params.get(), tan);
  if (rv == VELK_ERROR_USER_ABORTED)
    VELK_LOG_NOTICE(ZV_LOGDOMAIN, "TAN entry aborted by the user");
  else if (rv < 0)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "No TAN (%d)", rv);
  return rv;
}

int Session::waitForConfirmation(const TanChallenge &challenge) {
  std::string text = challenge.text +
                     "\n\nPlease confirm the order on your device, then press \"Continue\".";
  int rv = VELK_Gui_MessageBox(VELK_GUI_MSG_FLAGS_TYPE_INFO | VELK_GUI_MSG_FLAGS_CONFIRM_B1,
                               challenge.title.empty() ? "Confirm Order" : challenge.title.c_str(),
                               text.c_str(), "Continue", "Abort", nullptr, 0);
  // The message box answers with the number of the button: 1 is "Continue", 2 is "Abort".
  if (rv == 1)
    return 0;
  if (rv == 2 || rv == VELK_ERROR_USER_ABORTED) {
    VELK_LOG_NOTICE(ZV_LOGDOMAIN, "Confirmation aborted by the user");
    return VELK_ERROR_USER_ABORTED;
  }
  // An answer of 0 or above 2 matches neither button and must not pass as a confirmation, so it
  // becomes a generic error.
  return rv < 0 ? rv : VELK_ERROR_GENERIC;
}

int Session::checkCertificate(const VELK_GUI_CERTINFO &cert) {
  // Refuses before the GUI is asked, so an unattended run cannot accept a certificate.
  if (nonInteractive()) {
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Certificate of \"%s\" refused: nobody can be asked",
                   cert.subject ? cert.subject : "");
    return VELK_ERROR_GENERIC;
  }
  int rv = VELK_Gui_CheckCert(&cert, 0);
  if (rv < 0)
    VELK_LOG_ERROR(ZV_LOGDOMAIN, "Certificate of \"%s\" refused (%d)", cert.subject ? cert.subject : "", rv);
  // Positive answers are folded into 0, so callers need to test for negative values only.
  return rv < 0 ? rv : 0;
}

int Session::progressLog(int level, const std::string &text) {
  // The display also remembers the line and whether it was a warning or an error; without one the
  // line goes straight to the GUI.
  if (data_.progress != nullptr)
    data_.progress->log(level, text);
  else
    VELK_Gui_ProgressLog(data_.progressId, level, text.c_str());
  // Every logged line is also a chance to notice an abort, so providers must look at the result.
  return checkAbort();
}

int Session::checkAbort() {
  // Reports the unchanged step count again, just to learn whether the user aborted. Other errors
  // of the display are dropped, so they do not stop the work.
  return VELK_Gui_ProgressAdvance(data_.progressId, data_.progressDone) == VELK_ERROR_USER_ABORTED
             ? VELK_ERROR_USER_ABORTED
             : 0;
}

void Session::setJobStatus(ZV_TRANSACTION *job, int status) {
  if (job == nullptr)
    return;
  // The mark outlives later status changes: a job set to sending and then to a lower status stays
  // in handedOver until setJobNotSent removes it.
  if (status >= ZV_Transaction_StatusSending)
    data_.handedOver.insert(job);
  VELK_LOG_INFO(ZV_LOGDOMAIN, "Job %u: status %s", ZV_Transaction_GetUniqueId(job),
                ZV_Transaction_Status_toString(status));
  ZV_Transaction_SetStatus(job, status);
}

void Session::setJobNotSent(ZV_TRANSACTION *job) {
  if (job == nullptr)
    return;
  // Takes back the mark of setJobStatus, so this is only for a job that certainly did not reach
  // the bank.
  data_.handedOver.erase(job);
  VELK_LOG_INFO(ZV_LOGDOMAIN, "Job %u: not sent, status %s", ZV_Transaction_GetUniqueId(job),
                ZV_Transaction_Status_toString(ZV_Transaction_StatusNone));
  ZV_Transaction_SetStatus(job, ZV_Transaction_StatusNone);
}

// Takes over t in every case: it is freed here when it cannot be filed, else handed to the account
// info. The caller must not use it afterwards.
void Session::addTransaction(const ZV_ACCOUNTSPEC *spec, ZV_TRANSACTION *t) {
  if (t == nullptr)
    return;
  if (spec == nullptr || data_.ctx == nullptr) {
    ZV_Transaction_free(t);
    return;
  }
  // Done before filing, while t still belongs to this method.
  fillMissingLocalFields(t, spec);
  ZV_IMEXPORTER_ACCOUNTINFO *info = accountInfoOf(data_.ctx, spec);
  if (info == nullptr) {
    ZV_Transaction_free(t);
    return;
  }
  ZV_ImExporterAccountInfo_AddTransaction(info, t);
}

void Session::addBalance(const ZV_ACCOUNTSPEC *spec, ZV_BALANCE *balance) {
  // A missing spec, context or balance gives a null info, so no empty account entry is created for
  // nothing and one exit handles all failures.
  ZV_IMEXPORTER_ACCOUNTINFO *info =
      spec && data_.ctx && balance ? accountInfoOf(data_.ctx, spec) : nullptr;
  if (info == nullptr) {
    ZV_Balance_free(balance);
    return;
  }
  ZV_ImExporterAccountInfo_AddBalance(info, balance);
}

void Session::addAccount(const ZV_ACCOUNTSPEC *spec) {
  if (spec != nullptr)
    data_.fetched.emplace_back(ZV_AccountSpec_dup(spec));
}

}  // namespace zv
