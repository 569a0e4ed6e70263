// Reading, picking from and storing bank and user parameter data.
#include "params.h"

#include "../common.h"

#include <velkano/dbnode.h>
#include <velkano/error.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zv::fints {
namespace {

// Accepts one to nine digits and nothing else, so the value fits an int and atoi cannot overflow.
// Empty text, a sign, a space or a tenth digit all give 0, which callers therefore cannot tell
// from a real 0.
int number(const std::string &text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::atoi(text.c_str());
}

// Only an exact capital "J" counts as yes; empty text or any other answer is no.
bool yes(const std::string &text) {
  return text == "J";
}

// Where the fields of one TAN method lie in a TAN parameter segment of each version: the
// items before the first method (one-step allowed, several orders, hash method and, in
// versions 1 and 2, the bank's signature profile), the method's number of items, and the
// positions of its fields in it (-1: the version has none).
struct TanLayout {
  int version;
  size_t prefix;
  size_t block;
  int dkMethod, name, maxTanLength, mediumRequired;
  bool decoupledFields;  // status query parameters after the common fields (version 7)
};
// Positions count from the start of a method block. In version 6 the first method starts at item 3
// and the second at 3 + 21 = 24, so their names lie at items 8 and 29. A wrong block length shifts
// every method after the first.
constexpr TanLayout kTanLayouts[] = {
    {1, 4, 15, -1, 3, 4, -1, false}, {2, 4, 18, -1, 3, 4, 16, false}, {3, 3, 18, -1, 3, 4, 16, false},
    {4, 3, 22, 3, 5, 6, 20, false},  {5, 3, 22, 3, 5, 6, 20, false},  {6, 3, 21, 3, 5, 6, 18, false},
    {7, 3, 26, 3, 5, 6, 18, true},
};

const TanLayout *tanLayoutOf(int version) {
  for (const TanLayout &l : kTanLayouts)
    if (l.version == version)
      return &l;
  return nullptr;
}

// A method block starts with its security function (three digits) and its TAN process.
bool startsMethod(const Element &deg, size_t at) {
  // Both items must be present before they are read. A false result also ends the loop in
  // tanMethodsOf, so a block that does not look like a method hides the blocks after it.
  if (at + 1 >= deg.size())
    return false;
  const std::string &function = deg[at].value;
  const std::string &process = deg[at + 1].value;
  return function.size() == 3 && function.find_first_not_of("0123456789") == std::string::npos &&
         (process == "1" || process == "2");
}

// The TAN method blocks of a TAN parameter segment, each read by the layout of its version.
std::vector<TanMethodParams> tanMethodsOf(const Segment &s) {
  // A version without a row in kTanLayouts gives an empty list, not an error.
  std::vector<TanMethodParams> methods;
  const TanLayout *layout = tanLayoutOf(s.version());
  if (layout == nullptr)
    return methods;
  const Element &deg = s.element(4);
  // The last method's empty fields at the end of the group are not sent.
  for (size_t at = layout->prefix; startsMethod(deg, at); at += layout->block) {
    // Gives empty text both for a field the version lacks (-1) and for one cut off at the end of
    // the group. The negative test must come first, because -1 cast to size_t would become a huge
    // offset. Numeric fields then turn into 0 through number().
    auto field = [&](int i) -> std::string {
      return i < 0 || at + size_t(i) >= deg.size() ? std::string() : deg[at + size_t(i)].value;
    };
    TanMethodParams m;
    m.securityFunction = field(0);
    m.dkMethod = field(layout->dkMethod);
    m.name = field(layout->name);
    m.maxTanLength = number(field(layout->maxTanLength));
    m.mediumRequired = number(field(layout->mediumRequired));
    // These positions are fixed here rather than in the table, since only the version 7 row sets
    // the flag; its block of 26 items covers them up to item 25. Other versions skip this step.
    if (layout->decoupledFields) {
      m.maxStatusQueries = number(field(21));
      m.firstWait = number(field(22));
      m.nextWait = number(field(23));
      m.autoPolling = yes(field(25));
      // Either sign is enough: the method's name contains "Decoupled" with that capital letter, or
      // the bank allows at least one status query.
      m.decoupled = m.dkMethod.find("Decoupled") != std::string::npos || m.maxStatusQueries > 0;
    }
    methods.push_back(std::move(m));
  }
  return methods;
}

// The TAN segment whose methods are used: the highest version the client writes, else the
// highest the bank sends (its methods are listed, but orders go without TAN segment).
int tanVersionRank(int version) {
  // The added 100 puts any written version above any unwritten one while version numbers stay
  // below 100. If 6 is written and 7 is not, 6 ranks 106 and beats 7.
  return version + (isWrittenTanVersion(version) ? 100 : 0);
}

// Looks at each item from element 4 on instead of fixed positions. An item needs one of the two
// prefixes and must contain kind. Since urns is searched before adding, several segments can feed
// one list without duplicates, in the order first seen.
void addUrns(const Segment &s, const char *kind, std::vector<std::string> *urns) {
  for (size_t e = 4; e < s.elements.size(); e++)
    for (const Item &item : s.element(e))
      if ((item.value.rfind("urn:", 0) == 0 || item.value.rfind("sepade:", 0) == 0) &&
          item.value.find(kind) != std::string::npos &&
          std::find(urns->begin(), urns->end(), item.value) == urns->end())
        urns->push_back(item.value);
}

// The text fields of an account with their stored names.
template <typename Account>
auto accountTexts(Account &a) {
  // Pairs each name with a pointer into the given account, so the result must not outlive it. A
  // const account yields pointers to const for storing, a mutable one yields pointers that loading
  // writes through. Sharing the table keeps both directions on the same names; renaming an entry
  // leaves values stored earlier unread.
  return std::array{std::pair{"accountNumber", &a.accountNumber}, std::pair{"subAccount", &a.subAccount},
                    std::pair{"bankCode", &a.bankCode},           std::pair{"iban", &a.iban},
                    std::pair{"customerId", &a.customerId},       std::pair{"currency", &a.currency},
                    std::pair{"ownerName", &a.ownerName},         std::pair{"productName", &a.productName}};
}

// Variables of the sub-group name (none when it is missing).
VELK_DB_NODE *firstVarOf(VELK_DB_NODE *group, const char *name) {
  VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, name);
  return sub ? VELK_DB_GetFirstVar(sub) : nullptr;
}

// The storing functions call this repeatedly with the same name, once per account or TAN method,
// and rely on getting a separate group each time.
VELK_DB_NODE *newGroup(VELK_DB_NODE *parent, const char *name) {
  return VELK_DB_GetGroup(parent, VELK_DB_FLAGS_CREATE_GROUP, name);
}

}  // namespace

// Without a HIBPA segment it returns false and leaves *params untouched. Otherwise everything is
// gathered in a local object that replaces the old contents as a whole, so nothing from an earlier
// answer survives.
bool readBankParams(const std::vector<Segment> &answer, BankParams *params) {
  auto found = std::find_if(answer.begin(), answer.end(), [](const Segment &s) { return s.code() == "HIBPA"; });
  if (found == answer.end())
    return false;
  BankParams p;
  p.version = number(found->text(1));
  p.bankName = found->text(3);
  for (const Segment &s : answer) {
    const std::string code = s.code();
    if (code == "HIKOM") {
      // The first non-empty address from an entry marked "3" wins; later ones do not replace it.
      for (size_t e = 3; e < s.elements.size(); e++)
        if (s.text(e, 0) == "3" && p.url.empty())
          p.url = s.text(e, 1);
    } else if (code == "HIPINS") {
      const Element &deg = s.element(4);
      // From item 5 on, items come in pairs of job code and flag. With nine items the pairs are
      // 5/6 and 7/8; with eight, the code at 7 has no flag and is ignored. A repeated code keeps
      // its last flag.
      for (size_t i = 5; i + 1 < deg.size(); i += 2)
        p.tanRequired[deg[i].value] = yes(deg[i + 1].value);
    }
    // A separate test rather than another else branch, because HIPINS fits this pattern too and
    // must also be recorded. The parameter segment's code is turned into the job's code: HITANS
    // becomes HKTAN.
    if (code.size() == 6 && code.rfind("HI", 0) == 0 && code.back() == 'S') {
      std::string job = "HK" + code.substr(2, 3);
      p.jobVersions[job].push_back(s.version());
      // Version and methods are replaced together, so tanMethods always belongs to tanVersion.
      // Segments may come in any order; of two with equal rank the later one wins.
      if (code == "HITANS" && tanVersionRank(s.version()) >= tanVersionRank(p.tanVersion)) {
        p.tanVersion = s.version();
        p.tanMethods = tanMethodsOf(s);
      } else if (code == "HISPAS") {
        addUrns(s, "pain.001", &p.sepaFormats);
      } else if (code == "HICAZS") {
        addUrns(s, "camt.052", &p.camtFormats);
      } else if (code == "HICDES") {
        // Unlike the format lists, which grow over several segments, the last HICDES replaces
        // earlier ones. Items keep their order, empty ones included.
        p.standingOrderParams.clear();
        for (const Item &item : s.element(4))
          p.standingOrderParams.push_back(item.value);
      }
    }
  }
  *params = std::move(p);
  return true;
}

// Returns false and leaves *params alone when HIUPA is missing. An answer with HIUPA but no HIUPD
// succeeds with an empty account list.
bool readUserParams(const std::vector<Segment> &answer, UserParams *params) {
  auto found = std::find_if(answer.begin(), answer.end(), [](const Segment &s) { return s.code() == "HIUPA"; });
  if (found == answer.end())
    return false;
  UserParams p;
  p.version = number(found->text(2));
  for (const Segment &s : answer) {
    if (s.code() != "HIUPD")
      continue;
    UserAccount a;
    // The first element is a group; its item 2 is not read, so the bank code comes from item 3.
    a.accountNumber = s.text(1, 0);
    a.subAccount = s.text(1, 1);
    a.bankCode = s.text(1, 3);
    a.iban = s.text(2);
    a.customerId = s.text(3);
    a.accountType = number(s.text(4));
    a.currency = s.text(5);
    a.ownerName = s.text(6);
    // The owner's name may be split over two elements. The check avoids a trailing space when the
    // second is empty.
    if (!s.text(7).empty())
      a.ownerName += " " + s.text(7);
    a.productName = s.text(8);
    // Only five-character codes starting with HK are taken as jobs; other elements in this range
    // are passed over.
    for (size_t e = 10; e < s.elements.size(); e++)
      if (s.text(e, 0).size() == 5 && s.text(e, 0).rfind("HK", 0) == 0)
        a.allowedJobs.push_back(s.text(e, 0));
    p.accounts.push_back(std::move(a));
  }
  *params = std::move(p);
  return true;
}

// Returns the highest version both sides know, or 0 if the job is not offered or no version
// matches. With 5, 6 and 7 offered and 5 and 6 spoken, the result is 6. The order of either list
// does not matter.
int pickVersion(const BankParams &params, const std::string &job, std::initializer_list<int> spoken) {
  auto offered = params.jobVersions.find(job);
  if (offered == params.jobVersions.end())
    return 0;
  int best = 0;
  for (int v : spoken)
    if (v > best && std::find(offered->second.begin(), offered->second.end(), v) != offered->second.end())
      best = v;
  return best;
}

// The chained rv keeps the first error and skips the value writes after it, so a failure can leave
// the group partly filled. Variable names must match those in bankParamsFromDb.
int bankParamsToDb(const BankParams &p, VELK_DB_NODE *group) {
  const uint32_t over = VELK_DB_FLAGS_OVERWRITE_VARS;
  int rv = VELK_DB_SetIntValue(group, over, "version", p.version);
  rv = rv ? rv : VELK_DB_SetCharValue(group, over, "bankName", p.bankName.c_str());
  rv = rv ? rv : VELK_DB_SetCharValue(group, over, "url", p.url.c_str());
  rv = rv ? rv : VELK_DB_SetIntValue(group, over, "tanVersion", p.tanVersion);
  rv = rv ? rv : putTexts(group, "sepaFormat", p.sepaFormats);
  rv = rv ? rv : putTexts(group, "camtFormat", p.camtFormats);
  rv = rv ? rv : putTexts(group, "standingOrderParam", p.standingOrderParams);
  VELK_DB_NODE *tan = newGroup(group, "tanRequired");
  for (const auto &[job, needed] : p.tanRequired)
    rv = rv ? rv : VELK_DB_SetIntValue(tan, over, job.c_str(), needed ? 1 : 0);
  VELK_DB_NODE *versions = newGroup(group, "jobVersions");
  for (const auto &[job, list] : p.jobVersions)
    for (int v : list)
      rv = rv ? rv : VELK_DB_SetIntValue(versions, 0, job.c_str(), v);
  for (const TanMethodParams &m : p.tanMethods) {
    VELK_DB_NODE *g = newGroup(group, "tanMethod");
    rv = rv ? rv : VELK_DB_SetCharValue(g, over, "securityFunction", m.securityFunction.c_str());
    rv = rv ? rv : VELK_DB_SetCharValue(g, over, "dkMethod", m.dkMethod.c_str());
    rv = rv ? rv : VELK_DB_SetCharValue(g, over, "name", m.name.c_str());
    for (auto [name, value] : {std::pair{"maxTanLength", m.maxTanLength}, {"decoupled", int(m.decoupled)},
                               {"maxStatusQueries", m.maxStatusQueries}, {"firstWait", m.firstWait},
                               {"nextWait", m.nextWait}, {"autoPolling", int(m.autoPolling)},
                               {"mediumRequired", m.mediumRequired}})
      rv = rv ? rv : VELK_DB_SetIntValue(g, over, name, value);
  }
  return rv;
}

// Always returns 0, so an absent value is not reported as an error. *params is replaced only at
// the end, once everything is read.
int bankParamsFromDb(VELK_DB_NODE *group, BankParams *params) {
  BankParams p;
  p.version = VELK_DB_GetIntValue(group, "version", 0, 0);
  p.bankName = getText(group, "bankName");
  p.url = getText(group, "url");
  p.tanVersion = VELK_DB_GetIntValue(group, "tanVersion", 0, 0);
  p.sepaFormats = getTexts(group, "sepaFormat");
  p.camtFormats = getTexts(group, "camtFormat");
  p.standingOrderParams = getTexts(group, "standingOrderParam");
  for (auto *var = firstVarOf(group, "tanRequired"); var;
       var = VELK_DB_GetNextVar(var))
    p.tanRequired[VELK_DB_VariableName(var)] = VELK_DB_GetIntValue(var, nullptr, 0, 0) != 0;
  for (auto *var = firstVarOf(group, "jobVersions"); var;
       var = VELK_DB_GetNextVar(var))
    for (int i = 0; i < VELK_DB_ValueCount(var, nullptr); i++)
      p.jobVersions[VELK_DB_VariableName(var)].push_back(VELK_DB_GetIntValue(var, nullptr, i, 0));
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(group, "tanMethod"); g; g = VELK_DB_FindNextGroup(g, "tanMethod")) {
    TanMethodParams m;
    m.securityFunction = getText(g, "securityFunction");
    m.dkMethod = getText(g, "dkMethod");
    m.name = getText(g, "name");
    m.maxTanLength = VELK_DB_GetIntValue(g, "maxTanLength", 0, 0);
    m.decoupled = VELK_DB_GetIntValue(g, "decoupled", 0, 0) != 0;
    m.maxStatusQueries = VELK_DB_GetIntValue(g, "maxStatusQueries", 0, 0);
    m.firstWait = VELK_DB_GetIntValue(g, "firstWait", 0, 0);
    m.nextWait = VELK_DB_GetIntValue(g, "nextWait", 0, 0);
    m.autoPolling = VELK_DB_GetIntValue(g, "autoPolling", 0, 0) != 0;
    m.mediumRequired = VELK_DB_GetIntValue(g, "mediumRequired", 0, 0);
    p.tanMethods.push_back(std::move(m));
  }
  *params = std::move(p);
  return 0;
}

// Writes one "account" group per account and, like bankParamsToDb, returns the first error.
int userParamsToDb(const UserParams &p, VELK_DB_NODE *group) {
  const uint32_t over = VELK_DB_FLAGS_OVERWRITE_VARS;
  int rv = VELK_DB_SetIntValue(group, over, "version", p.version);
  for (const UserAccount &a : p.accounts) {
    VELK_DB_NODE *g = newGroup(group, "account");
    for (auto [name, text] : accountTexts(a))
      rv = rv ? rv : VELK_DB_SetCharValue(g, over, name, text->c_str());
    rv = rv ? rv : VELK_DB_SetIntValue(g, over, "accountType", a.accountType);
    rv = rv ? rv : putTexts(g, "allowedJob", a.allowedJobs);
  }
  return rv;
}

int userParamsFromDb(VELK_DB_NODE *group, UserParams *params) {
  UserParams p;
  p.version = VELK_DB_GetIntValue(group, "version", 0, 0);
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(group, "account"); g; g = VELK_DB_FindNextGroup(g, "account")) {
    UserAccount a;
    // The pointers lead into the local account, so it must be filled before it is moved into the
    // list.
    for (auto [name, text] : accountTexts(a))
      *text = getText(g, name);
    a.accountType = VELK_DB_GetIntValue(g, "accountType", 0, 0);
    a.allowedJobs = getTexts(g, "allowedJob");
    p.accounts.push_back(std::move(a));
  }
  *params = std::move(p);
  return 0;
}

}  // namespace zv::fints
