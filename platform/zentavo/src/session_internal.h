#pragma once
// What the layer keeps for one provider session (see provider.h).
#include <zentavo/provider.h>

#include <zentavo/holders.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// The progress display of a send or an account fetch, with what was written into it. A
// display that received a warning or an error is shown once more at its end, open until the
// user closes it, so that the reason stays on the screen; every line goes to the log too.
class ProgressDisplay {
public:
  ProgressDisplay(const char *title, const char *text, uint64_t total);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay &) = delete;
  ProgressDisplay &operator=(const ProgressDisplay &) = delete;

  uint32_t id() const { return id_; }
  void log(int level, const std::string &text);
  // True when a warning or an error was written.
  bool troubled() const { return troubled_; }

private:
  std::string title_;
  uint32_t id_;
  std::vector<std::pair<int, std::string>> lines_;
  bool troubled_ = false;
};

struct SessionData {
  ZV_BANKING *banking = nullptr;
  UserPtr user;
  std::vector<ZV_TRANSACTION *> jobs;
  // The user's stored account specs (owned here) and plain pointers to them.
  std::vector<AccountSpecPtr> ownedSpecs;
  std::vector<const ZV_ACCOUNTSPEC *> accounts;
  ZV_IMEXPORTER_CONTEXT *ctx = nullptr;
  // Jobs whose status the provider set to 2 or higher at some point.
  std::set<const ZV_TRANSACTION *> handedOver;
  // The progress display of the send and the steps done before this session.
  ProgressDisplay *progress = nullptr;
  uint32_t progressId = 0;
  uint64_t progressDone = 0;
  // Accounts reported by an account fetch.
  std::vector<AccountSpecPtr> fetched;
};

// Fills data for user: the user, its stored account specs → 0 or negative.
int loadSessionUser(SessionData &data, ZV_BANKING *banking, const ZV_USER *user,
                    const ZV_ACCOUNTSPEC_LIST *specs);

// True when both specs name one account: the same IBAN, or the same bank code and account
// number.
bool sameAccount(const ZV_ACCOUNTSPEC *a, const ZV_ACCOUNTSPEC *b);

// The TAN methods the bank of a stored user offers → 0, -51 unknown user or provider,
// other negatives from the provider.
int tanMethodsOfUser(ZV_BANKING *banking, uint32_t uniqueUserId, std::vector<TanMethod> &methods);

}  // namespace zv
