/*
 * Turns a fixture folder into the bank's in-memory state. loadFixture reads bank.conf into a tree,
 * takes plain values from it through text(), and follows the file names it holds: parameter data
 * go through readSegments, statement files through readAll, and both rest on readFile. The test's
 * variation is worked into the bank parameter segments before the parameter summary is derived
 * from them, so the two agree. Helpers return false with the reason in *error, and loadFixture
 * passes the first failure straight on.
 */
#include "fixture.h"

#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/regular_file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace fintsbank {
namespace {

// A fixture named by the test is read only when it is a regular file: a pipe in its place
// is refused instead of waited on.
bool readFile(const std::string &path, std::string *content, std::string *error) {
  velk::FilePtr in(VELK_RegularFile_OpenForReading(path.c_str()));
  if (!in) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[4096];
  size_t got;
  // Content is taken by byte count, so zero bytes in a file survive. A count of 0 ends the loop at
  // the end of the file and on a read error alike; only ferror below tells them apart.
  while ((got = fread(chunk, 1, sizeof(chunk), in.get())) > 0)
    text.append(chunk, got);
  if (ferror(in.get())) {
    *error = "cannot read " + path;
    return false;
  }
  *content = std::move(text);
  return true;
}

// A segment file: segments in the wire syntax, line breaks between them ignored.
bool readSegments(const std::string &path, std::vector<Segment> *segments, std::string *error) {
  std::string text;
  if (!readFile(path, &text, error))
    return false;
  std::string joined;
  // Every line break goes, even one inside a value, so a fixture can be wrapped at any point:
  // "HIB", a line break and "PA" parse as "HIBPA".
  for (char c : text)
    if (c != '\n' && c != '\r')
      joined += c;
  if (!zv::fints::parseSegments(joined, segments, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// A missing value reads as "", so callers can't tell an absent entry from an empty one.
std::string text(VELK_DB_NODE *group, const char *name, int index = 0) {
  return VELK_DB_GetCharValue(group, name, index, "");
}

// Appends the files in the order bank.conf lists them. A name without values gives an empty list
// and counts as success; on failure the files read so far stay in the list.
bool readAll(const std::string &folder, VELK_DB_NODE *group, const char *name, std::vector<std::string> *files,
             std::string *error) {
  for (int i = 0; i < VELK_DB_ValueCount(group, name); i++) {
    std::string content;
    if (!readFile(folder + "/" + text(group, name, i), &content, error))
      return false;
    files->push_back(std::move(content));
  }
  return true;
}

// The waits of the decoupled methods of a TAN parameter segment of version 7.
void setPollWaits(Segment &tanParams, int seconds) {
  const size_t blockSize = 26;
  if (tanParams.elements.size() < 5)
    return;
  zv::fints::Element &deg = tanParams.elements[4];
  // Each method takes 26 items after the first three of the element. In the first block (at = 3)
  // item 24 decides and items 25 and 26 get the seconds; the next block starts at 29. An
  // incomplete block at the end is left alone, and so is a method whose deciding item is empty or
  // "0".
  for (size_t at = 3; at + blockSize <= deg.size(); at += blockSize)
    if (!deg[at + 21].value.empty() && deg[at + 21].value != "0") {
      deg[at + 22] = zv::fints::Item(std::to_string(seconds));
      deg[at + 23] = zv::fints::Item(std::to_string(seconds));
    }
}

}  // namespace

// Everything is collected in a local Fixture and moved out at the end, so on failure *fixture
// keeps its former content.
bool loadFixture(const std::string &folder, const Variation &variation, Fixture *fixture, std::string *error) {
  velk::DbNodePtr root(VELK_DB_Group_new("fixture"));
  if (VELK_DB_ReadFile(root.get(), (folder + "/bank.conf").c_str(), VELK_DB_FLAGS_DEFAULT) < 0) {
    *error = "cannot read " + folder + "/bank.conf";
    return false;
  }
  VELK_DB_NODE *bank = VELK_DB_GetGroup(root.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "bank");
  if (!bank) {
    *error = "bank.conf has no group \"bank\"";
    return false;
  }
  Fixture f;
  f.bankCode = text(bank, "bankCode");
  f.bic = text(bank, "bic");
  f.systemId = text(bank, "systemId");
  f.refusedCreditorIban = text(bank, "refusedCreditorIban");
  f.tanMedium = text(bank, "tanMedium");
  f.decoupledPolls = VELK_DB_GetIntValue(bank, "decoupledPolls", 0, 0);
  f.tanRetries = variation.tanRetries;
  f.systemIdRefusals = variation.systemIdRefusals;
  f.renamedUserId = variation.renamedUserId;
  f.loginTan = VELK_DB_GetIntValue(bank, "loginTan", 0, 0) != 0;
  f.faults = variation.faults;
  if (!readSegments(folder + "/" + text(bank, "bpd"), &f.bankParams, error))
    return false;
  // "HKTAN:6" gives "TAN" from position 2, so segments "HITANS" are sought, and "6" from position
  // 6 must equal their version. The five letters "HKTAN" alone remove every version. Other lengths
  // need the colon at position 5, as the cut relies on fixed positions.
  for (const std::string &job : variation.hiddenJobs)
    std::erase_if(f.bankParams, [&](const Segment &s) {
      return s.code() == "HI" + job.substr(2, 3) + "S" &&
             (job.size() == 5 || std::to_string(s.version()) == job.substr(6));
    });
  // 0 also replaces the waits; only a negative number keeps those of the fixture.
  if (variation.pollSeconds >= 0)
    for (Segment &s : f.bankParams)
      if (s.code() == "HITANS" && s.version() >= 7)
        setPollWaits(s, variation.pollSeconds);
  // Must follow the removals and the new waits, or the summary would still offer hidden jobs.
  if (!zv::fints::readBankParams(f.bankParams, &f.params)) {
    *error = "the bank parameter data have no HIBPA";
    return false;
  }
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(bank, "user"); g; g = VELK_DB_FindNextGroup(g, "user")) {
    User u;
    u.userId = text(g, "userId");
    u.pinSha256 = text(g, "pinSha256");
    for (int i = 0; i < VELK_DB_ValueCount(g, "allowedMethods"); i++)
      u.allowedMethods.push_back(text(g, "allowedMethods", i));
    if (!readSegments(folder + "/" + text(g, "upd"), &u.userParams, error))
      return false;
    // Parsed only to check the data and get their version; the user keeps the raw segments.
    zv::fints::UserParams params;
    if (!zv::fints::readUserParams(u.userParams, &params)) {
      *error = "the user parameter data of " + u.userId + " have no HIUPA";
      return false;
    }
    u.userParamsVersion = params.version;
    f.users.push_back(std::move(u));
  }
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(bank, "tanMethod"); g; g = VELK_DB_FindNextGroup(g, "tanMethod")) {
    TanMethod m;
    m.securityFunction = text(g, "securityFunction");
    // Any other kind, or none, makes a method that isn't decoupled.
    m.decoupled = text(g, "kind") == "decoupled";
    m.tanSha256 = text(g, "tanSha256");
    m.challenge = text(g, "challenge");
    for (int i = 0; i < VELK_DB_ValueCount(g, "hhdChallenge"); i++)
      m.hhdChallenges.push_back(text(g, "hhdChallenge", i));
    f.tanMethods.push_back(std::move(m));
  }
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(bank, "account"); g; g = VELK_DB_FindNextGroup(g, "account")) {
    Account a;
    a.accountNumber = text(g, "accountNumber");
    a.subAccount = text(g, "subAccount");
    a.iban = text(g, "iban");
    a.productName = text(g, "productName");
    a.balance = text(g, "balance");
    // The camt files are read only once the mt940 files succeeded, so the error names the first
    // file that failed.
    if (!readAll(folder, g, "mt940", &a.mt940Pages, error) || !readAll(folder, g, "camt", &a.camtReports, error))
      return false;
    f.accounts.push_back(std::move(a));
  }
  *fixture = std::move(f);
  return true;
}

}  // namespace fintsbank
