// User and group commands: creategroup, createuser with its password, listgroups and
// listusers, and what they leave in the user database.
#include <gtest/gtest.h>

#include <strovia/holders.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include "toolrun.h"

namespace stvtooltest {
namespace {

using stv::GroupListPtr;
using stv::UserListPtr;

// The spaces are deliberate: the password is verified below in full, so the tool has to take the
// whole input line and not just its first word.
const std::string kAlicePassword = "correct horse battery";

std::string dateText(const VELK_DATE *date) { return date ? VELK_Date_GetString(date) : "<none>"; }

// The text is copied into the returned string before now releases the date.
std::string today() {
  velk::DatePtr now(VELK_Date_CurrentDate());
  return VELK_Date_GetString(now.get());
}

// Walks the list and compares names exactly, including case. The result points to an entry of the
// list, so the list must outlive it; nullptr means that no user has this name.
const STV_USER *userNamed(const STV_USER_LIST *users, const std::string &name) {
  for (STV_USER *u = STV_User_List_First(users); u; u = STV_User_List_Next(u))
    if (name == STV_User_GetUserName(u)) return u;
  return nullptr;
}

TEST(UserCommands, GroupsAndUsersAsAUserWould) {
  ToolDb db;
  // Group ids follow the order of creation. The attempt with "bogus" is refused as a whole and
  // uses up no id, so the next call still makes "readers" number 2 and "nobodies" becomes 3.
  // listusers prints primary, secondary and tertiary group in that order: alice has -g1 and -g3
  // but no -g2, hence the gap in the middle. "READERS" and "Modify" show that group names and
  // permissions are accepted in any case.
  runSteps(db, {
      {{"createuserdb", "-D", "{url}"}, 0, ""},
      {{"creategroup", "-D", "{url}", "-g", "admins", "-p", "all"}, 0, ""},
      {{"creategroup", "-D", "{url}", "--groupname=readers", "-p", "READ", "-p", "bogus"},
       1, "", "ERROR: Unknown permission \"bogus\" for -p"},
      {{"creategroup", "-D", "{url}", "--groupname=readers", "-p", "READ"}, 0, ""},
      {{"creategroup", "-D", "{url}", "-g", "nobodies"}, 0, "", "Empty permissions read from variable \"permission\"."},
      {{"listgroups", "-D", "{url}"}, 0, "       1 admins\n       2 readers\n       3 nobodies\n"},
      {{"createuser", "-D", "{url}", "-u", "alice", "-g1", "admins", "-g3", "READERS", "-p", "read", "-p",
        "Modify", "--maxbadlogins", "3", "--validfrom", "20250101", "--validuntil=20301231"},
       0, "", "", kAlicePassword + "\n"},
      {{"createuser", "-D", "{url}", "--username", "bob", "-g1", ""},
       0, "", "Empty permissions read from variable \"permission\".", "bobs-secret\n"},
      {{"listusers", "-D", "{url}"},
       0,
       "       1 alice admins <no group> readers\n       2 bob <no group> <no group> <no group>\n"},
      // The user database has no tables of its own to list.
      {{"listTables", "-D", "{url}"}, 0, ""},
  });

  Libraries libraries;
  // Opened only after all the tool's runs, so it reads what they left in the file, independently
  // of how listgroups and listusers print it.
  DbPtr handle = openDb(db.url(), true);
  ASSERT_TRUE(handle);
  GroupListPtr groups(STV_UserDb_ReadGroupsWithExpr(handle.get(), nullptr));
  ASSERT_TRUE(groups);
  // The permission words end up as bits: "all" sets the five lowest and the highest one, 0x1f and
  // 0x80000000, "READ" sets 0x1, and a group made without -p has none.
  EXPECT_EQ(0x8000001fu, STV_Group_GetPermissions(STV_Group_List_GetByGroupId(groups.get(), 1)));
  EXPECT_EQ(0x1u, STV_Group_GetPermissions(STV_Group_List_GetByGroupId(groups.get(), 2)));
  EXPECT_EQ(0x0u, STV_Group_GetPermissions(STV_Group_List_GetByGroupId(groups.get(), 3)));

  UserListPtr users(STV_UserDb_ReadUsersWithExpr(handle.get(), nullptr));
  ASSERT_TRUE(users);
  const STV_USER *alice = userNamed(users.get(), "alice");
  ASSERT_TRUE(alice);
  // The stored ids match the listing: 1 is admins, 2 is readers, and 0 stands for no group.
  EXPECT_EQ(1u, STV_User_GetPrimaryGroupId(alice));
  EXPECT_EQ(0u, STV_User_GetSecondaryGroupId(alice));
  EXPECT_EQ(2u, STV_User_GetTertiaryGroupId(alice));
  EXPECT_EQ(3, STV_User_GetMaxBadLogins(alice));
  // Repeated -p options add up: read is 0x1 and modify 0x2, together 0x3.
  EXPECT_EQ(0x3u, STV_User_GetPermissions(alice));
  EXPECT_EQ(today(), dateText(STV_User_GetCreationDate(alice)));
  EXPECT_EQ("20250101", dateText(STV_User_GetValidFrom(alice)));
  EXPECT_EQ("20301231", dateText(STV_User_GetValidUntil(alice)));

  // Only a salted hash is stored, and it verifies the password given.
  const char *hash = STV_User_GetPasswordHash(alice);
  ASSERT_TRUE(hash);
  EXPECT_EQ(std::string::npos, std::string(hash).find(kAlicePassword)) << hash;
  EXPECT_EQ(1, STV_UserDb_VerifyPassword(alice, kAlicePassword.c_str()));
  // One character more than the real password must already fail, so a match of the beginning is
  // not enough.
  EXPECT_EQ(0, STV_UserDb_VerifyPassword(alice, "correct horse battery!"));

  const STV_USER *bob = userNamed(users.get(), "bob");
  ASSERT_TRUE(bob);
  EXPECT_EQ(0u, STV_User_GetPrimaryGroupId(bob));
  // Bob was created without limits or dates, so the checks from here on pin the defaults: 5 bad
  // logins, no permissions, valid from the day of creation and no last day. Changing a default in
  // the tool means changing it here.
  EXPECT_EQ(5, STV_User_GetMaxBadLogins(bob));
  EXPECT_EQ(0u, STV_User_GetPermissions(bob));
  EXPECT_EQ(dateText(STV_User_GetCreationDate(bob)), dateText(STV_User_GetValidFrom(bob)));
  EXPECT_EQ("<none>", dateText(STV_User_GetValidUntil(bob)));
  EXPECT_STRNE(STV_User_GetPasswordHash(bob), hash);  // salted: no two hashes alike
  EXPECT_EQ(1, STV_UserDb_VerifyPassword(bob, "bobs-secret"));
}

// The options are added to a fixed createuser call for "carol", and input is what the tool reads
// as its standard input, line end included. The status also decides whether a stored user is
// expected.
struct CreateUserCase {
  const char *name;
  std::vector<std::string> options;
  std::string input;
  int status;
  const char *errHas;
};

class CreateUserTest : public testing::TestWithParam<CreateUserCase> {};

// Each case starts from a new user database with the single group "staff". It runs createuser
// once, checks status and messages, and then opens the database itself to see whether a user was
// stored.
TEST_P(CreateUserTest, StatusAndStoredUsers) {
  const CreateUserCase &c = GetParam();
  ToolDb db;
  runSteps(db, {
                   {{"createuserdb", "-D", "{url}"}, 0, ""},
                   {{"creategroup", "-D", "{url}", "-g", "staff", "-p", "open"}, 0, ""},
               });
  std::vector<std::string> args{"createuser", "-D", db.url(), "-u", "carol"};
  // Appended after the fixed arguments, so a case can also repeat one of them: "UrlGivenTwice"
  // adds a second -D.
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = stvtool(args, c.input);
  EXPECT_EQ(c.status, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
  // The clear-text password never reaches the output.
  if (c.input.size() > 1) {
    // The size check above keeps out an input without a password; an empty string would be found
    // in every output and fail the test.
    std::string password = c.input.substr(0, c.input.find('\n'));
    EXPECT_EQ(std::string::npos, r.err.find(password));
    EXPECT_EQ(std::string::npos, r.out.find(password));
  }

  Libraries libraries;
  DbPtr handle = openDb(db.url(), true);
  ASSERT_TRUE(handle);
  UserListPtr users(STV_UserDb_ReadUsersWithExpr(handle.get(), nullptr));
  // A user database without users must still yield a list, as the refused cases need one to count
  // 0 entries.
  ASSERT_TRUE(users);
  // A refused call leaves no user behind, not even a partial one; a successful call leaves exactly
  // one.
  EXPECT_EQ(c.status == 0 ? 1 : 0, STV_User_List_GetCount(users.get()));
  if (c.status == 0) {
    // Cut at the first carriage return or line feed, so "secret1\r\n" is verified as "secret1".
    // Had the tool kept the carriage return as part of the password, this check would fail.
    std::string password = c.input.substr(0, c.input.find_first_of("\r\n"));
    EXPECT_EQ(1, STV_UserDb_VerifyPassword(STV_User_List_First(users.get()), password.c_str()));
  }
}

// The longest password allowed. The cases below use it as it is, and with one more "p" as the 65
// characters that are refused. It must stand above them, since objects in one file are initialised
// from top to bottom.
const std::string k64Characters(64, 'p');

// The limits are tried from both sides: 5 characters pass and 4 do not, 64 pass and 65 do not. Bad
// option values end with 1, while password and group errors, which come up later, end with 2. A
// date needs to be a real day: 20240230 fails even in a leap year, and 20251350 has a month 13.
// First and last day may be equal, as in "OneDay". Without --validfrom the first day is today, so
// 20000101 as the last day is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateUserTest,
    testing::Values(
        CreateUserCase{"Minimal", {}, "12345\n", 0, ""},
        CreateUserCase{"LongestPassword", {"-g2", "STAFF"}, k64Characters + "\n", 0, ""},
        CreateUserCase{"LineEndOfAnotherSystem", {}, "secret1\r\n", 0, ""},
        CreateUserCase{"PasswordTooLong", {}, k64Characters + "p\n", 2, "must have 5 to 64 characters"},
        CreateUserCase{"PasswordTooShort", {}, "abcd\n", 2, "Error on password input (-6)"},
        CreateUserCase{"NoPassword", {}, "", 2, "Error on password input (-4)"},
        CreateUserCase{"UnknownPrimaryGroup", {"-g1", "nobody"}, "secret1\n", 2, "Primary group \"nobody\" not found"},
        CreateUserCase{"UnknownSecondaryGroup", {"-g2", "nobody"}, "secret1\n", 2, "Secondary group \"nobody\" not found"},
        CreateUserCase{"UnknownTertiaryGroup", {"-g3", "nobody"}, "secret1\n", 2, "Tertiary group \"nobody\" not found"},
        // Values that do not fit are refused as the command line's error, before the password.
        CreateUserCase{"BadValidFrom", {"--validfrom", "2025-01-01"}, "secret1\n", 1,
                       "ERROR: Invalid date \"2025-01-01\" for --validfrom"},
        CreateUserCase{"NoSuchDayValidFrom", {"--validfrom=20240230"}, "secret1\n", 1,
                       "ERROR: Invalid date \"20240230\" for --validfrom"},
        CreateUserCase{"BadValidUntil", {"--validuntil", "20251350"}, "secret1\n", 1,
                       "ERROR: Invalid date \"20251350\" for --validuntil"},
        CreateUserCase{"NegativeMaxBadLogins", {"--maxbadlogins=-5"}, "secret1\n", 1,
                       "ERROR: Invalid number of bad logins -5 for --maxbadlogins (0 or more)"},
        CreateUserCase{"FirstDayAfterLast", {"--validfrom=99991231", "--validuntil=00010101"}, "secret1\n", 1,
                       "ERROR: The first valid day \"99991231\" of --validfrom is after the last valid day \"00010101\""},
        CreateUserCase{"LastDayBeforeToday", {"--validuntil=20000101"}, "secret1\n", 1,
                       "ERROR: The first valid day (today) is after the last valid day \"20000101\""},
        CreateUserCase{"OneDay", {"--validfrom=20300101", "--validuntil=20300101"}, "secret1\n", 0, ""},
        CreateUserCase{"UnknownPermission", {"-p", "read", "-p", "bogusperm"}, "secret1\n", 1,
                       "ERROR: Unknown permission \"bogusperm\" for -p"},
        CreateUserCase{"UrlGivenTwice", {"-D", "nosuch://x"}, "secret1\n", 1, "Could not parse arguments"}),
    [](const testing::TestParamInfo<CreateUserCase> &info) { return std::string(info.param.name); });

// The -n stands before the command word, as an option of the tool itself. It must not keep
// createuser from reading the password from standard input, and the listing confirms that the user
// was stored.
TEST(UserCommands, NonInteractiveModeStillTakesAPipedPassword) {
  ToolDb db;
  runSteps(db, {
                   {{"createuserdb", "-D", "{url}"}, 0, ""},
                   {{"-n", "createuser", "-D", "{url}", "-u", "dave"}, 0, "", "", "piped-secret\n"},
                   {{"listusers", "-D", "{url}"}, 0, "       1 dave <no group> <no group> <no group>\n"},
               });
}

// ToolDb gives a path at which nothing has been created yet. All four commands run on that same
// path, so each must report that it cannot open the database. The createuser step gets a password,
// so that a missing one cannot be the reason for its failure.
TEST(UserCommands, MissingDatabase) {
  ToolDb db;
  runSteps(db, {
                   {{"creategroup", "-D", "{url}", "-g", "g"}, 2, "", "Error open database"},
                   {{"createuser", "-D", "{url}", "-u", "u"}, 2, "", "Error opening database", "secret1\n"},
                   {{"listgroups", "-D", "{url}"}, 2, "", "Error opening database"},
                   {{"listusers", "-D", "{url}"}, 2, "", "Error opening database"},
               });
}

// A database that is no user database is not made one: user and group commands refuse it
// and leave it as it was.
TEST(UserCommands, DatabaseWithoutUsersIsRefused) {
  // The database is made by createdb and holds just the table "t". After the four refusals the
  // listing must show that table unchanged.
  ToolDb db;
  runSteps(db, {
                   {{"createdb", "-D", "{url}", "-t", "t", "-c", "a"}, 0, ""},
                   {{"creategroup", "-D", "{url}", "-g", "g"}, 2, "", "is no user database"},
                   {{"createuser", "-D", "{url}", "-u", "u"}, 2, "", "is no user database", "secret1\n"},
                   {{"listgroups", "-D", "{url}"}, 2, "", "is no user database"},
                   {{"listusers", "-D", "{url}"}, 2, "", "is no user database"},
                   {{"listTables", "-D", "{url}"}, 0, "t\n"},
               });
}

}  // namespace
}  // namespace stvtooltest
