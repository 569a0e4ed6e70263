// The provider "fints": one session per user runs the jobs, reads the accounts or the TAN
// methods through the dialogs of FintsSession.
#include "provider.h"

#include "session.h"
#include "transport.h"

#include "../common.h"

#include <zentavo/holders.h>

#include <velkano/error.h>
#include <velkano/logger.h>

namespace zv::fints {
namespace {

std::string serverUrlOf(const ZV_USER *user) {
  const char *url = ZV_User_GetServerUrl(user);
  return url ? url : "";
}

std::string caFileOf(ZV_USER *user) {
  const char *caFile = VELK_DB_GetCharValue(ZV_User_GetProviderData(user), "caFile", 0, nullptr);
  return caFile ? caFile : "";
}

// Posts to the user's bank; the progress display's abort ends an exchange while it runs,
// except while the dialog ends (*ending): an abort stays set, and the end message is what
// closes the dialog at the bank.
Transport defaultTransport(Session &session, const bool *ending) {
  return httpsTransport(serverUrlOf(session.user()), caFileOf(session.user()),
                        [&session, ending] { return !*ending && session.checkAbort() < 0; });
}

// Connects to the user's bank as its messages go, abortable from the progress display.
ConnectionCheck defaultConnectionCheck(Session &session) {
  return [&session](std::string *failure) {
    return checkConnection(serverUrlOf(session.user()), caFileOf(session.user()),
                           [&session] { return session.checkAbort() < 0; }, exchangeDeadlineMs, failure);
  };
}

// Ends the session's dialog and keeps its cache whatever happened before; the first failure
// counts.
int closing(FintsSession &fints, int rv, bool &ending) {
  ending = true;
  int closed = fints.close();
  if (closed < 0 && rv == 0)
    VELK_LOG_WARN(ZV_LOGDOMAIN, "The dialog with the bank did not end cleanly (%d)", closed);
  return rv;
}

class FintsProvider : public Provider {
public:
  explicit FintsProvider(TransportMaker maker) : maker_(std::move(maker)) {}

  const char *name() const override { return "fints"; }

  int execute(Session &session) override {
    return inOpenSession(session, [](FintsSession &fints) { return fints.runJobs(); });
  }

  int fetchAccounts(Session &session) override {
    return inOpenSession(session, [](FintsSession &fints) {
      int rv = fints.reportAccounts();
      if (rv == 0)
        rv = fints.keepTanMedia();
      return rv;
    });
  }

  int getTanMethods(Session &session, std::vector<TanMethod> &methods) override {
    bool ending = false;
    FintsSession fints(session, transportOf(session, &ending), connectionCheckOf(session));
    int rv = fints.prepare();
    // A bank that gave nothing anonymously tells its methods after the login.
    if (rv == 0 && fints.tanMethods().empty())
      rv = fints.open();
    methods = fints.tanMethods();
    return closing(fints, rv, ending);
  }

private:
  // Prepares and opens a dialog with the bank, runs work in it when both went well, and
  // closes it → the first failure's code or work's result.
  template <typename Work>
  int inOpenSession(Session &session, Work work) {
    bool ending = false;
    FintsSession fints(session, transportOf(session, &ending), connectionCheckOf(session));
    int rv = fints.prepare();
    if (rv == 0)
      rv = fints.open();
    if (rv == 0)
      rv = work(fints);
    return closing(fints, rv, ending);
  }

  Transport transportOf(Session &session, const bool *ending) {
    return tracedTransport(maker_ ? maker_(session.user()) : defaultTransport(session, ending));
  }

  // A transport made for tests connects as it does; the user's bank is tried first.
  ConnectionCheck connectionCheckOf(Session &session) const {
    return maker_ ? nullptr : defaultConnectionCheck(session);
  }

  TransportMaker maker_;
};

}  // namespace

ProviderPtr makeProvider(TransportMaker maker) {
  return ProviderPtr(new FintsProvider(std::move(maker)));
}

}  // namespace zv::fints

namespace zv {
ProviderPtr makeFintsProvider(ZV_BANKING *) {
  return fints::makeProvider(nullptr);
}
}  // namespace zv
