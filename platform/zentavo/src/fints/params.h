#pragma once
// Bank parameter data (what the bank offers: job versions, TAN methods, formats) and user
// parameter data (the user's accounts and the jobs allowed on each), read from bank answers
// and kept per user.
#include "syntax.h"

#include <map>

typedef struct VELK_DB_NODE VELK_DB_NODE;

namespace zv::fints {

struct TanMethodParams {
  std::string securityFunction;  // "9xx"
  std::string dkMethod;          // the industry's name of the method family
  std::string name;              // shown to the user
  int maxTanLength = 0;
  bool decoupled = false;
  int maxStatusQueries = 0;  // decoupled: how often the status may be asked
  int firstWait = 0;         // seconds before the first status query
  int nextWait = 0;          // seconds between status queries
  bool autoPolling = false;
  int mediumRequired = 0;    // 2: the TAN medium name must be sent
};

struct BankParams {
  int version = 0;
  std::string bankName;
  std::string url;                          // HTTPS address the bank names
  std::map<std::string, bool> tanRequired;  // job code ("HKCCS") → a TAN is needed
  std::map<std::string, std::vector<int>> jobVersions;  // "HKSAL" → versions offered
  std::vector<TanMethodParams> tanMethods;  // of the highest TAN segment version
  int tanVersion = 0;                       // that version (1 to 7)
  std::vector<std::string> sepaFormats;     // pain URNs
  std::vector<std::string> camtFormats;     // camt URNs
  // The parameter group of SEPA standing orders (HICDES): minimum and maximum lead days,
  // month cycles and days of the month (two digits each, run together), week cycles and
  // days of the week (one digit each).
  std::vector<std::string> standingOrderParams;
};

struct UserAccount {
  std::string accountNumber, subAccount, bankCode, iban, customerId, currency, ownerName, productName;
  int accountType = 0;
  std::vector<std::string> allowedJobs;  // job codes
};

struct UserParams {
  int version = 0;
  std::vector<UserAccount> accounts;
};

// The versions of the TAN segment the client writes (5, 6 and 7).
inline bool isWrittenTanVersion(int version) {
  return version >= 5 && version <= 7;
}

// Reads the bank parameters of an answer → true when it holds them (they replace *params
// then), false when it holds none (*params stays).
bool readBankParams(const std::vector<Segment> &answer, BankParams *params);
// The same for user parameters.
bool readUserParams(const std::vector<Segment> &answer, UserParams *params);

// The highest version of job (its "HK" code) that the bank offers and we speak, 0 for none.
int pickVersion(const BankParams &params, const std::string &job, std::initializer_list<int> spoken);

// Stored form in a configuration group (the user's cache) → 0 or negative; reading a
// group that holds nothing gives version 0.
int bankParamsToDb(const BankParams &params, VELK_DB_NODE *group);
int bankParamsFromDb(VELK_DB_NODE *group, BankParams *params);
int userParamsToDb(const UserParams &params, VELK_DB_NODE *group);
int userParamsFromDb(VELK_DB_NODE *group, UserParams *params);

}  // namespace zv::fints
