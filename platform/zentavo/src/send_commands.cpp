// One online session: the jobs sorted by user, each user's jobs run by the user's provider,
// the job results filed into the result context, and the statuses made consistent after
// failures and aborts. Also the account fetch of one user.
#include "session_internal.h"

#include "banking_internal.h"
#include "common.h"

#include <velkano/error.h>
#include <velkano/logger.h>

#include <algorithm>

namespace {

// Type of the result that a job leaves in the result context, 0 for none.
int resultTypeOf(int command) {
  // Dated transfers and debit notes count as transfers too. Commands that end in the default case
  // leave no result, since finishJobs skips type 0; a new command that should leave one needs a
  // case here.
  switch (command) {
  case ZV_Transaction_CommandLoadCellPhone:
  case ZV_Transaction_CommandTransfer:
  case ZV_Transaction_CommandDebitNote:
  case ZV_Transaction_CommandCreateDatedTransfer:
  case ZV_Transaction_CommandModifyDatedTransfer:
  case ZV_Transaction_CommandDeleteDatedTransfer:
  case ZV_Transaction_CommandInternalTransfer:
  case ZV_Transaction_CommandSepaTransfer:
  case ZV_Transaction_CommandSepaDebitNote:
  case ZV_Transaction_CommandSepaFlashDebitNote:
  case ZV_Transaction_CommandSepaCreateDatedTransfer:
  case ZV_Transaction_CommandSepaModifyDatedTransfer:
  case ZV_Transaction_CommandSepaDeleteDatedTransfer:
  case ZV_Transaction_CommandSepaInternalTransfer:
    return ZV_Transaction_TypeTransfer;
  case ZV_Transaction_CommandCreateStandingOrder:
  case ZV_Transaction_CommandModifyStandingOrder:
  case ZV_Transaction_CommandDeleteStandingOrder:
  case ZV_Transaction_CommandSepaCreateStandingOrder:
  case ZV_Transaction_CommandSepaModifyStandingOrder:
  case ZV_Transaction_CommandSepaDeleteStandingOrder:
    return ZV_Transaction_TypeStandingOrder;
  default:
    return 0;
  }
}

void failJob(ZV_TRANSACTION *job, const char *why) {
  VELK_LOG_ERROR(ZV_LOGDOMAIN, "Job %u not sent: %s", ZV_Transaction_GetUniqueId(job), why);
  ZV_Transaction_SetStatus(job, ZV_Transaction_StatusError);
}

// The jobs of one user, in the caller's order.
struct UserJobs {
  const ZV_USER *user = nullptr;
  zv::Provider *provider = nullptr;
  std::vector<ZV_TRANSACTION *> jobs;
};

// Sorts the sendable jobs by user; jobs that cannot be sent get status 11.
std::vector<UserJobs> sortByUser(ZV_BANKING *banking, ZV_TRANSACTION_LIST2 *jobs,
                                 const ZV_ACCOUNTSPEC_LIST *specs, const ZV_USER_LIST *users) {
  std::vector<UserJobs> groups;
  ZV_TRANSACTION_LIST2_ITERATOR *it = ZV_Transaction_List2_First(jobs);
  for (ZV_TRANSACTION *job = it ? ZV_Transaction_List2Iterator_Data(it) : nullptr; job;
       job = ZV_Transaction_List2Iterator_Next(it)) {
    int status = ZV_Transaction_GetStatus(job);
    // Only new and enqueued jobs go out. Others keep their status, so passing the same list in a
    // second time does not repeat a transfer that was already sent.
    if (status != ZV_Transaction_StatusNone && status != ZV_Transaction_StatusEnqueued) {
      VELK_LOG_WARN(ZV_LOGDOMAIN, "Job %u has status %s: not sent again", ZV_Transaction_GetUniqueId(job),
                    ZV_Transaction_Status_toString(status));
      continue;
    }
    uint32_t accountId = ZV_Transaction_GetUniqueAccountId(job);
    // Account id 0 stands for "none set" and is not looked up; the user id below is treated
    // likewise.
    const ZV_ACCOUNTSPEC *spec = accountId ? ZV_AccountSpec_List_GetByUniqueId(specs, accountId) : nullptr;
    if (spec == nullptr) {
      failJob(job, "unknown account");
      continue;
    }
    uint32_t userId = ZV_AccountSpec_GetUniqueUserId(spec);
    const ZV_USER *user = userId ? ZV_User_List_GetByUniqueId(users, userId) : nullptr;
    if (user == nullptr) {
      failJob(job, "the account has no user");
      continue;
    }
    zv::Provider *provider = zv::findProvider(banking, ZV_User_GetProvider(user));
    if (provider == nullptr) {
      failJob(job, "unknown provider");
      continue;
    }
    // Comparing pointers is enough because every user comes from the same list. Groups stand in
    // the order of their first job: jobs of users A, B, A give A with two jobs, then B with one.
    auto group = std::find_if(groups.begin(), groups.end(), [&](const UserJobs &g) { return g.user == user; });
    if (group == groups.end())
      group = groups.insert(groups.end(), UserJobs{user, provider, {}});
    group->jobs.push_back(job);
  }
  ZV_Transaction_List2Iterator_free(it);
  return groups;
}

// After a provider session: jobs never handed to the bank are new again, handed jobs are
// never left "unknown", and every job with an outcome leaves its result in the context.
void finishJobs(zv::SessionData &data, zv::Session &session) {
  for (ZV_TRANSACTION *job : data.jobs) {
    bool handed = data.handedOver.count(job) != 0;
    int status = ZV_Transaction_GetStatus(job);
    // The comparison relies on the numeric order of the statuses. Below "sending" the provider has
    // reported no outcome, so handedOver decides: a job that reached the bank becomes "sending"
    // and is not sent again by a later call, while one that did not can be.
    if (status < ZV_Transaction_StatusSending)
      status = handed ? ZV_Transaction_StatusSending : ZV_Transaction_StatusNone;
    ZV_Transaction_SetStatus(job, status);
    int type = resultTypeOf(ZV_Transaction_GetCommand(job));
    const ZV_ACCOUNTSPEC *spec = session.accountOf(job);
    if (status >= ZV_Transaction_StatusSending && type != 0 && spec != nullptr) {
      // The result is a copy, so giving it the result type leaves the caller's job unchanged.
      ZV_TRANSACTION *result = ZV_Transaction_dup(job);
      ZV_Transaction_SetType(result, type);
      session.addTransaction(spec, result);
    }
  }
}

void resetJobs(const std::vector<ZV_TRANSACTION *> &jobs) {
  for (ZV_TRANSACTION *job : jobs)
    ZV_Transaction_SetStatus(job, ZV_Transaction_StatusNone);
}


// The stored account specs and users → 0 or negative.
int loadStored(ZV_BANKING *banking, zv::AccountSpecListPtr &specs, zv::UserListPtr &users) {
  ZV_ACCOUNTSPEC_LIST *specList = nullptr;
  int rv = ZV_Banking_GetAccountSpecList(banking, &specList);
  if (rv < 0)
    return rv;
  // The holder takes the list over at once, so it is freed even if loading the users fails next.
  specs.reset(specList);
  ZV_USER_LIST *userList = nullptr;
  rv = ZV_Banking_GetUserList(banking, &userList);
  if (rv < 0)
    return rv;
  users.reset(userList);
  return 0;
}

}  // namespace

zv::ProgressDisplay::ProgressDisplay(const char *title, const char *text, uint64_t total)
    : title_(title),
      id_(VELK_Gui_ProgressStart(VELK_GUI_PROGRESS_SHOW_LOG | VELK_GUI_PROGRESS_SHOW_PROGRESS |
                                     VELK_GUI_PROGRESS_ALLOW_ABORT,
                                 title, text, total, 0)) {}

zv::ProgressDisplay::~ProgressDisplay() {
  // Id 0 means that no display could be opened, so there is none to close.
  if (id_ != 0)
    VELK_Gui_ProgressEnd(id_);
  // Sessions without a warning or error end here; otherwise the collected lines are shown again.
  if (!troubled_)
    return;
  // The display closed with the session; its lines come back in one that stays open.
  uint32_t again = VELK_Gui_ProgressStart(VELK_GUI_PROGRESS_KEEP_OPEN | VELK_GUI_PROGRESS_SHOW_LOG |
                                              VELK_GUI_PROGRESS_ALWAYS_SHOW_LOG,
                                          title_.c_str(), "The session ended with errors or warnings", 0, 0);
  if (again == 0)
    return;
  for (const auto &[level, text] : lines_)
    VELK_Gui_ProgressLog(again, level, text.c_str());
  VELK_Gui_ProgressEnd(again);
}

void zv::ProgressDisplay::log(int level, const std::string &text) {
  // Without a display the GUI layer writes the line to the log itself.
  if (id_ != 0)
    VELK_Logger_Log(ZV_LOGDOMAIN, level, text.c_str());
  // Lines are kept even when no display is open, because the destructor may replay them in a new
  // one.
  lines_.emplace_back(level, text);
  // Smaller level numbers are graver, so this catches warnings and everything worse. Once set, the
  // flag stays set.
  troubled_ = troubled_ || level <= VELK_LoggerLevel_Warning;
  VELK_Gui_ProgressLog(id_, level, text.c_str());
}

int ZV_Banking_SendCommands(ZV_BANKING *banking, ZV_TRANSACTION_LIST2 *jobs, ZV_IMEXPORTER_CONTEXT *ctx) {
  if (banking == nullptr || jobs == nullptr || ctx == nullptr)
    return VELK_ERROR_INVALID;
  if (banking->initCount == 0)
    return VELK_ERROR_NOT_OPEN;
  zv::AccountSpecListPtr specs;
  zv::UserListPtr users;
  int rv = loadStored(banking, specs, users);
  if (rv < 0)
    return rv;
  // The groups point into specs and users, which are declared earlier and so are destroyed later.
  std::vector<UserJobs> groups = sortByUser(banking, jobs, specs.get(), users.get());
  // Also reached when every job was refused or skipped. The return value is 0 even so; callers
  // have to look at the status of each job to see what became of it.
  if (groups.empty())
    return 0;

  zv::ProgressDisplay progress("Online Banking", "Sending jobs to the banks", groups.size());
  int result = 0;
  for (size_t i = 0; i < groups.size(); i++) {
    UserJobs &group = groups[i];
    // Fresh data for each user keeps one session's handed-over jobs and other state out of the
    // next.
    zv::SessionData data;
    rv = zv::loadSessionUser(data, banking, group.user, specs.get());
    if (rv == 0) {
      data.jobs = group.jobs;
      data.ctx = ctx;
      data.progress = &progress;
      data.progressId = progress.id();
      data.progressDone = i;
      zv::Session session(data);
      progress.log(VELK_LoggerLevel_Notice, "Session of user " + std::to_string(ZV_User_GetUniqueId(group.user)) +
                                                " with provider " + group.provider->name());
      rv = group.provider->execute(session);
      // Runs whatever execute returned, because some jobs may have reached the bank before a
      // failure or an abort, and their statuses and results must still be settled.
      finishJobs(data, session);
    } else {
      // The session never began, so no job of this group can have been sent.
      resetJobs(group.jobs);
    }
    // The display is asked for an abort only after a session that went well, so that an abort does
    // not hide the error of a failed one.
    if (rv == 0 && VELK_Gui_ProgressAdvance(progress.id(), i + 1) == VELK_ERROR_USER_ABORTED)
      rv = VELK_ERROR_USER_ABORTED;
    if (rv == VELK_ERROR_USER_ABORTED) {
      progress.log(VELK_LoggerLevel_Notice, "Aborted by the user");
      // The current group has been settled above; just the groups that were not started are left
      // to reset.
      for (size_t j = i + 1; j < groups.size(); j++)
        resetJobs(groups[j].jobs);
      return VELK_ERROR_USER_ABORTED;
    }
    // A failure with one user does not keep the others from their sessions. The first error is the
    // one returned: sessions ending with -5, 0 and -7 give -5.
    if (rv < 0) {
      progress.log(VELK_LoggerLevel_Error, "The session of user " + std::to_string(ZV_User_GetUniqueId(group.user)) +
                                               " failed (" + std::to_string(rv) + ")");
      if (result == 0)
        result = rv;
    }
  }
  return result;
}

namespace {

// The stored spec that the fetched one describes, or NULL.
const ZV_ACCOUNTSPEC *storedMatch(const ZV_ACCOUNTSPEC_LIST *specs, const ZV_ACCOUNTSPEC *fetched) {
  for (const ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs); s; s = ZV_AccountSpec_List_Next(s))
    if (zv::sameAccount(s, fetched))
      return s;
  return nullptr;
}

}  // namespace

bool zv::sameAccount(const ZV_ACCOUNTSPEC *a, const ZV_ACCOUNTSPEC *b) {
  // A null text equals nothing, not even another null, so two accounts that both lack an IBAN are
  // not matched by it. They then need bank code and account number both equal, as an account
  // number alone may occur at several banks.
  auto same = [](const char *x, const char *y) { return x && y && std::string(x) == y; };
  return same(ZV_AccountSpec_GetIban(a), ZV_AccountSpec_GetIban(b)) ||
         (same(ZV_AccountSpec_GetBankCode(a), ZV_AccountSpec_GetBankCode(b)) &&
          same(ZV_AccountSpec_GetAccountNumber(a), ZV_AccountSpec_GetAccountNumber(b)));
}

namespace {

// A session without jobs for a stored user: its provider, NULL when the user or its
// provider is unknown (rv tells why).
struct UserSession {
  // The lists are members so that the specs and the user handed to loadSessionUser live as long as
  // the session data.
  zv::AccountSpecListPtr specs;
  zv::UserListPtr users;
  zv::SessionData data;
  zv::Provider *provider = nullptr;
  int rv = 0;

  UserSession(ZV_BANKING *banking, uint32_t uniqueUserId) {
    // The null test must come first, since the second test reads the handle.
    rv = banking == nullptr ? VELK_ERROR_INVALID : banking->initCount == 0 ? VELK_ERROR_NOT_OPEN : 0;
    if (rv == 0)
      rv = loadStored(banking, specs, users);
    if (rv < 0)
      return;
    const ZV_USER *user = uniqueUserId ? ZV_User_List_GetByUniqueId(users.get(), uniqueUserId) : nullptr;
    zv::Provider *found = user ? zv::findProvider(banking, ZV_User_GetProvider(user)) : nullptr;
    rv = found ? zv::loadSessionUser(data, banking, user, specs.get()) : VELK_ERROR_NOT_FOUND;
    // provider is set as the last step and only on success, so callers can test it alone and
    // return rv when it is null.
    if (rv == 0)
      provider = found;
  }
};

}  // namespace

int zv::tanMethodsOfUser(ZV_BANKING *banking, uint32_t uniqueUserId, std::vector<TanMethod> &methods) {
  UserSession user(banking, uniqueUserId);
  if (user.provider == nullptr)
    return user.rv;
  zv::Session session(user.data);
  return user.provider->getTanMethods(session, methods);
}

int ZV_Banking_FetchAccounts(ZV_BANKING *banking, uint32_t uniqueUserId) {
  UserSession user(banking, uniqueUserId);
  if (user.provider == nullptr)
    return user.rv;
  zv::SessionData &data = user.data;
  zv::ProgressDisplay progress("Online Banking", "Fetching the list of accounts", 1);
  // data points to the local display, and both are complete before the session is built on them.
  data.progress = &progress;
  data.progressId = progress.id();
  zv::Session session(data);
  int rv = user.provider->fetchAccounts(session);
  // A failed fetch returns before anything is stored, so the account list stays as it was.
  if (rv < 0)
    return rv;
  for (const zv::AccountSpecPtr &fetched : data.fetched) {
    zv::AccountSpecPtr spec(ZV_AccountSpec_dup(fetched.get()));
    const ZV_ACCOUNTSPEC *stored = storedMatch(user.specs.get(), spec.get());
    // Taking over the stored id makes the fetched account replace its earlier entry instead of
    // adding a second one; 0 marks an account not stored yet. Stored accounts that the bank did
    // not list are left alone.
    ZV_AccountSpec_SetUniqueId(spec.get(), stored ? ZV_AccountSpec_GetUniqueId(stored) : 0);
    ZV_AccountSpec_SetUniqueUserId(spec.get(), uniqueUserId);
    rv = ZV_Banking_AddAccountSpec(banking, spec.get());
    // Accounts are stored one by one, so those before the failing one remain stored.
    if (rv < 0)
      return rv;
  }
  return 0;
}
