// The setup dialog: banking users (provider, ids, bank, server address, the CA file that
// server's certificate must come from, TAN method) and the accounts their banks report.
// Every change is stored at once.
#include "banking_internal.h"
#include "common.h"
#include "session_internal.h"

#include <zentavo/dialogs.h>
#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/gui.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *dialogName = "zv_setup";
// The provider data variable of a user's private CA file (a bank with its own CA, a test
// server).
const char *caFileVar = "caFile";
// The scripted test bank's provider name.
const std::string kTestBank = "testbank";

// The user's text fields the dialog edits, with their labels.
struct UserField {
  const char *widget;
  const char *label;
  const char *(*get)(const ZV_USER *);
  void (*set)(ZV_USER *, const char *);
};
const UserField userFields[] = {
    {"userName", "Name:", ZV_User_GetUserName, ZV_User_SetUserName},
    {"userId", "User Id:", ZV_User_GetUserId, ZV_User_SetUserId},
    {"customerId", "Customer Id:", ZV_User_GetCustomerId, ZV_User_SetCustomerId},
    {"bankCode", "Bank Code:", ZV_User_GetBankCode, ZV_User_SetBankCode},
    {"serverUrl", "Server Address:", ZV_User_GetServerUrl, ZV_User_SetServerUrl},
    {"tanMethod", "TAN Method:", ZV_User_GetTanMethod, ZV_User_SetTanMethod},
};

struct SetupDialog {
  ZV_BANKING *banking = nullptr;
  std::vector<uint32_t> userIds;  // by choice of the "user" combo; the last choice is a new user
  std::vector<std::string> providers;
  uint32_t current = 0;           // the user shown, 0 for a new one
};

void freeData(void *data) {
  delete static_cast<SetupDialog *>(data);
}

std::string orEmpty(const char *s) {
  return s ? s : "";
}

std::string userLine(const ZV_USER *user) {
  std::string name = orEmpty(ZV_User_GetUserName(user));
  if (name.empty())
    name = orEmpty(ZV_User_GetUserId(user));
  return std::to_string(ZV_User_GetUniqueId(user)) + ": " + name + " (" + orEmpty(ZV_User_GetBankCode(user)) + ")";
}

void setStatus(VELK_DIALOG *dlg, const std::string &text) {
  VELK_Dialog_SetWidgetText(dlg, "status", text.c_str());
}

// The stored user, NULL when unknown.
zv::UserPtr storedUser(const SetupDialog &d, uint32_t id) {
  ZV_USER *user = nullptr;
  if (id == 0 || ZV_Banking_GetUserByUniqueId(d.banking, id, &user) < 0)
    return nullptr;
  return zv::UserPtr(user);
}

// Whether the scripted test bank is offered to new users (see ZV_BANKING_TESTBANK_ENV).
bool testBankOffered() {
  const char *env = getenv(ZV_BANKING_TESTBANK_ENV);
  return env != nullptr && *env != 0 && std::string(env) != "0";
}

// The providers a user may be given: the test bank only when asked for or when a stored
// user already has it (so that such a user is shown as he is).
std::vector<std::string> offeredProviders(ZV_BANKING *banking) {
  bool keepTestBank = testBankOffered();
  ZV_USER_LIST *list = nullptr;
  if (!keepTestBank && ZV_Banking_GetUserList(banking, &list) == 0) {
    zv::UserListPtr users(list);
    for (const ZV_USER *u = ZV_User_List_First(list); u && !keepTestBank; u = ZV_User_List_Next(u))
      keepTestBank = orEmpty(ZV_User_GetProvider(u)) == kTestBank;
  }
  std::vector<std::string> names = zv::providerNames(banking);
  if (!keepTestBank)
    names.erase(std::remove(names.begin(), names.end(), kTestBank), names.end());
  return names;
}

// The provider chosen for a new user: the test bank when asked for, else the bank protocol.
std::string newUserProvider(const std::vector<std::string> &providers) {
  const bool testBank = testBankOffered() && std::find(providers.begin(), providers.end(), kTestBank) != providers.end();
  return testBank ? kTestBank : "fints";
}

// Shows the user (NULL: empty fields for a new one).
void showUser(VELK_DIALOG *dlg, SetupDialog &d, const ZV_USER *user) {
  d.current = user ? ZV_User_GetUniqueId(user) : 0;
  for (const UserField &f : userFields)
    VELK_Dialog_SetWidgetText(dlg, f.widget, user ? orEmpty(f.get(user)).c_str() : "");
  VELK_DB_NODE *data = user ? ZV_User_GetProviderData(const_cast<ZV_USER *>(user)) : nullptr;
  VELK_Dialog_SetWidgetText(dlg, caFileVar, data ? VELK_DB_GetCharValue(data, caFileVar, 0, "") : "");
  std::string provider = user ? orEmpty(ZV_User_GetProvider(user)) : newUserProvider(d.providers);
  for (size_t i = 0; i < d.providers.size(); i++)
    if (d.providers[i] == provider)
      VELK_Dialog_SetWidgetValue(dlg, "provider", int(i));
  for (const char *button : {"deleteUser", "tanMethods", "fetchAccounts"})
    VELK_Dialog_SetWidgetEnabled(dlg, button, d.current != 0);
}

// The "user" combo box: every stored user, then "New User"; the entry of the user with
// that id (0: "New User") is chosen. → 0, or negative when the users could not be read
// (only "New User" is offered then).
int fillUserChoices(VELK_DIALOG *dlg, SetupDialog &d, uint32_t chosenId) {
  ZV_USER_LIST *list = nullptr;
  int rv = ZV_Banking_GetUserList(d.banking, &list);
  zv::UserListPtr users(rv < 0 ? nullptr : list);
  VELK_Dialog_ClearWidgetChoices(dlg, "user");
  d.userIds.clear();
  for (const ZV_USER *u = users ? ZV_User_List_First(users.get()) : nullptr; u; u = ZV_User_List_Next(u)) {
    VELK_Dialog_AddWidgetChoice(dlg, "user", userLine(u).c_str());
    d.userIds.push_back(ZV_User_GetUniqueId(u));
  }
  VELK_Dialog_AddWidgetChoice(dlg, "user", "New User");
  d.userIds.push_back(0);
  for (size_t i = 0; i < d.userIds.size(); i++)
    if (d.userIds[i] == chosenId)
      VELK_Dialog_SetWidgetValue(dlg, "user", int(i));
  return rv < 0 ? rv : 0;
}

void showAccounts(VELK_DIALOG *dlg, const SetupDialog &d) {
  ZV_ACCOUNTSPEC_LIST *list = nullptr;
  std::string text;
  if (ZV_Banking_GetAccountSpecList(d.banking, &list) == 0) {
    zv::AccountSpecListPtr specs(list);
    for (const ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(list); s; s = ZV_AccountSpec_List_Next(s)) {
      std::string number = orEmpty(ZV_AccountSpec_GetIban(s));
      if (number.empty())
        number = orEmpty(ZV_AccountSpec_GetBankCode(s)) + " " + orEmpty(ZV_AccountSpec_GetAccountNumber(s));
      text += std::to_string(ZV_AccountSpec_GetUniqueId(s)) + ": " + number + " " +
              orEmpty(ZV_AccountSpec_GetAccountName(s)) + " (user " +
              std::to_string(ZV_AccountSpec_GetUniqueUserId(s)) + ")\n";
    }
  }
  VELK_Dialog_SetWidgetText(dlg, "accounts", text.empty() ? "No accounts." : text.c_str());
}

int saveUser(VELK_DIALOG *dlg, SetupDialog &d) {
  zv::UserPtr user = storedUser(d, d.current);
  if (!user)
    user.reset(ZV_User_new());
  for (const UserField &f : userFields)
    f.set(user.get(), VELK_Dialog_GetWidgetText(dlg, f.widget));
  int provider = VELK_Dialog_GetWidgetValue(dlg, "provider", -1);
  if (provider < 0 || provider >= int(d.providers.size()) || ZV_User_GetUserId(user.get()) == nullptr ||
      ZV_User_GetBankCode(user.get()) == nullptr) {
    setStatus(dlg, "A user needs a provider, a user id and a bank code.");
    return VELK_ERROR_INVALID;
  }
  ZV_User_SetProvider(user.get(), d.providers[size_t(provider)].c_str());
  std::string server = orEmpty(ZV_User_GetServerUrl(user.get()));
  if (d.providers[size_t(provider)] == "fints" && !zv::equalsIgnoreCase(server.substr(0, 8), "https://")) {
    setStatus(dlg, "A FinTS bank is reached at its https:// server address.");
    return VELK_ERROR_INVALID;
  }
  std::string caFile = orEmpty(VELK_Dialog_GetWidgetText(dlg, caFileVar));
  if (!caFile.empty() && access(caFile.c_str(), R_OK) != 0) {
    setStatus(dlg, "The CA file cannot be read.");
    return VELK_ERROR_INVALID;
  }
  VELK_DB_NODE *data = ZV_User_GetProviderData(user.get());
  if (caFile.empty())
    VELK_DB_DeleteVar(data, caFileVar);
  else
    VELK_DB_SetCharValue(data, VELK_DB_FLAGS_OVERWRITE_VARS, caFileVar, caFile.c_str());
  if (ZV_User_GetCountry(user.get()) == nullptr)
    ZV_User_SetCountry(user.get(), "de");
  int rv = ZV_Banking_AddUser(d.banking, user.get());
  if (rv < 0) {
    setStatus(dlg, "The user could not be stored (" + std::to_string(rv) + ").");
    return rv;
  }
  showUser(dlg, d, user.get());
  fillUserChoices(dlg, d, d.current);
  setStatus(dlg, "Stored user " + userLine(user.get()) + ".");
  return 0;
}

int onActivated(VELK_DIALOG *dlg, SetupDialog &d, const std::string &button) {
  if (button == "saveUser")
    return saveUser(dlg, d);
  if (d.current == 0)
    return 0;
  std::string id = std::to_string(d.current);
  if (button == "deleteUser") {
    int rv = ZV_Banking_DeleteUser(d.banking, d.current);
    setStatus(dlg, rv < 0 ? "The user could not be deleted (" + std::to_string(rv) + ")." : "Deleted user " + id + ".");
    if (rv == 0) {
      showUser(dlg, d, nullptr);
      fillUserChoices(dlg, d, 0);
    }
    return 0;
  }
  if (button == "tanMethods") {
    std::vector<zv::TanMethod> methods;
    int rv = zv::tanMethodsOfUser(d.banking, d.current, methods);
    std::string text = "TAN methods:";
    for (const zv::TanMethod &m : methods)
      text += " " + m.id + " (" + m.name + ", " + zv::tanKindName(m.kind) + ")";
    setStatus(dlg, rv < 0 ? "The TAN methods could not be read (" + std::to_string(rv) + ")." : text);
    return 0;
  }
  if (button == "fetchAccounts") {
    int rv = ZV_Banking_FetchAccounts(d.banking, d.current);
    setStatus(dlg, rv == VELK_ERROR_USER_ABORTED ? "Aborted."
                   : rv < 0 ? "The accounts could not be fetched (" + std::to_string(rv) + ")."
                            : "Accounts of user " + id + " fetched.");
    showAccounts(dlg, d);
  }
  return 0;
}

int onSignal(VELK_DIALOG *dlg, VELK_DIALOG_SIGNAL signal, const char *sender) {
  auto *d = static_cast<SetupDialog *>(VELK_Dialog_GetUserData(dlg));
  if (d == nullptr)
    return VELK_ERROR_INVALID;
  std::string name = sender ? sender : "";
  switch (signal) {
  case VELK_DialogSignal_ValueChanged:
    if (name == "user") {
      int choice = VELK_Dialog_GetWidgetValue(dlg, "user", 0);
      uint32_t id = choice >= 0 && size_t(choice) < d->userIds.size() ? d->userIds[size_t(choice)] : 0;
      zv::UserPtr user = storedUser(*d, id);
      showUser(dlg, *d, user.get());
      setStatus(dlg, id != 0 && !user ? "This user no longer exists." : "");
    }
    return 0;
  case VELK_DialogSignal_Activated:
    return onActivated(dlg, *d, name);
  default:
    return 0;
  }
}

void addRow(VELK_DIALOG *dlg, const char *name, const char *label, VELK_DIALOG_WIDGET_TYPE type) {
  std::string row = std::string(name) + "Row";
  VELK_Dialog_AddWidget(dlg, "usersPage", VELK_DialogWidget_HBox, row.c_str(), nullptr, 0);
  VELK_Dialog_AddWidget(dlg, row.c_str(), VELK_DialogWidget_Label, (row + "Label").c_str(), label, 0);
  VELK_Dialog_AddWidget(dlg, row.c_str(), type, name, "", 0);
}

}  // namespace

VELK_DIALOG *ZV_Banking_CreateSetupDialog(ZV_BANKING *banking) {
  if (banking == nullptr || banking->initCount == 0)
    return nullptr;
  auto data = std::make_unique<SetupDialog>();
  data->banking = banking;
  data->providers = offeredProviders(banking);

  velk::DialogPtr owned(VELK_Dialog_new(dialogName));
  VELK_DIALOG *dlg = owned.get();
  VELK_Dialog_SetWidgetText(dlg, "", "Online Banking Setup");
  VELK_Dialog_AddWidget(dlg, nullptr, VELK_DialogWidget_Page, "usersPage", "Users", 0);
  addRow(dlg, "user", "User:", VELK_DialogWidget_ComboBox);
  // A user file that cannot be read (one another user planted is refused) is said in the
  // dialog's status line; no user of it is shown.
  banking->refusal.clear();
  const int usersRead = fillUserChoices(dlg, *data, 0);
  addRow(dlg, "provider", "Provider:", VELK_DialogWidget_ComboBox);
  for (const std::string &p : data->providers)
    VELK_Dialog_AddWidgetChoice(dlg, "provider", p.c_str());
  for (const UserField &f : userFields)
    addRow(dlg, f.widget, f.label, VELK_DialogWidget_TextField);
  addRow(dlg, caFileVar, "CA File:", VELK_DialogWidget_TextField);
  VELK_Dialog_AddWidget(dlg, "usersPage", VELK_DialogWidget_HBox, "buttons", nullptr, 0);
  VELK_Dialog_AddWidget(dlg, "buttons", VELK_DialogWidget_PushButton, "saveUser", "Save User", 0);
  VELK_Dialog_AddWidget(dlg, "buttons", VELK_DialogWidget_PushButton, "deleteUser", "Delete User", 0);
  VELK_Dialog_AddWidget(dlg, "buttons", VELK_DialogWidget_PushButton, "tanMethods", "List TAN Methods", 0);
  VELK_Dialog_AddWidget(dlg, "buttons", VELK_DialogWidget_PushButton, "fetchAccounts", "Get Accounts", 0);
  VELK_Dialog_AddWidget(dlg, "usersPage", VELK_DialogWidget_Label, "status", "", 0);
  VELK_Dialog_AddWidget(dlg, nullptr, VELK_DialogWidget_Page, "accountsPage", "Accounts", 0);
  VELK_Dialog_AddWidget(dlg, "accountsPage", VELK_DialogWidget_Label, "accounts", "", 0);

  // The first user is shown (its entry comes first), else an empty new one.
  zv::UserPtr first = storedUser(*data, data->userIds.front());
  showUser(dlg, *data, first.get());
  VELK_Dialog_SetWidgetValue(dlg, "user", 0);
  showAccounts(dlg, *data);
  if (usersRead < 0)
    setStatus(dlg, "The stored users cannot be read: " +
                       (banking->refusal.empty() ? "error " + std::to_string(usersRead) : banking->refusal) + ".");
  VELK_Dialog_SetSignalHandler(dlg, onSignal);
  VELK_Dialog_SetOwnedUserData(dlg, data.release(), freeData);
  return owned.release();
}
