// Users and groups: stored in the database, read back by name and by query text;
// passwords only as salted hashes.
#include "stvtest.h"

#include <velkano/date.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

using namespace stvtest;

namespace {

// Each test gets a fresh fixture and so a new database file in its own temporary directory, open
// but with no edit begun. Members are destroyed in reverse order, so db_ goes before dir_; keep
// dir_ declared first.
class UserDb : public testing::Test {
protected:
  void SetUp() override {
    url_ = "file://" + dir_.file("users.db");
    db_ = Factory(url_);
    // The extension is applied to the handle before the database is created or opened. A second
    // handle on the same file is extended again before its own open.
    ASSERT_EQ(0, STV_UserDb_Extend(db_.get()));
    ASSERT_EQ(0, STV_DB_Create(db_.get(), 0x60000));
    ASSERT_EQ(0, STV_DB_Open(db_.get(), 0x60000));
  }

  // Stores one group in an edit of its own and returns the id found in the local object
  // afterwards, so it relies on the add writing the new id back. The checks are EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  uint32_t addGroup(const char *name, uint32_t permissions) {
    stv::GroupPtr group(STV_Group_new());
    STV_Group_SetGroupName(group.get(), name);
    STV_Group_AddPermissions(group.get(), permissions);
    EXPECT_EQ(0, STV_DB_BeginEdit(db_.get(), 0));
    EXPECT_EQ(0, STV_UserDb_AddGroup(db_.get(), group.get()));
    EXPECT_EQ(0, STV_DB_EndEdit(db_.get(), 0));
    return STV_Group_GetGroupId(group.get());
  }

  testsupport::TempDir dir_;
  std::string url_;
  DbPtr db_;
};

TEST_F(UserDb, GroupsAreStoredAndFoundByNameIgnoringCase) {
  uint32_t admins = addGroup("Admins", STV_PERMISSION_ALL);
  uint32_t readers = addGroup("readers", STV_PERMISSION_READ | STV_PERMISSION_OPEN);
  EXPECT_NE(0u, admins);
  EXPECT_NE(admins, readers);
  stv::GroupPtr found(STV_UserDb_ReadGroupByName(db_.get(), "ADMINS"));
  ASSERT_TRUE(found);
  EXPECT_EQ(admins, STV_Group_GetGroupId(found.get()));
  // Case is ignored only for matching: the lookup for "ADMINS" returns the name as it was first
  // spelled.
  EXPECT_STREQ("Admins", STV_Group_GetGroupName(found.get()));
  // Written as a number to pin the stored mask: bit 31 and the low five bits, so the top bit must
  // survive storage too.
  EXPECT_EQ(0x8000001fu, STV_Group_GetPermissions(found.get()));
  EXPECT_EQ(nullptr, STV_UserDb_ReadGroupByName(db_.get(), "nobody"));
  // A quote in the name is matched as plain data. Pasted into query text, the OR part would hold
  // for each row and a group would come back.
  EXPECT_EQ(nullptr, STV_UserDb_ReadGroupByName(db_.get(), "x' OR '1'='1"));

  stv::GroupPtr twin(STV_Group_new());
  STV_Group_SetGroupName(twin.get(), "admins");
  ASSERT_EQ(0, STV_DB_BeginEdit(db_.get(), 0));
  // "admins" collides with "Admins". The refused add leaves the edit able to end normally, and the
  // count of 2 below shows that nothing was stored.
  EXPECT_EQ(VELK_ERROR_FOUND, STV_UserDb_AddGroup(db_.get(), twin.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(db_.get(), 0));

  stv::GroupListPtr all(STV_UserDb_ReadGroupsWithExpr(db_.get(), nullptr));
  ASSERT_TRUE(all);
  EXPECT_EQ(2, STV_Group_List_GetCount(all.get()));
  EXPECT_STREQ("readers", STV_Group_GetGroupName(STV_Group_List_GetByGroupId(all.get(), readers)));
  EXPECT_EQ(nullptr, STV_Group_List_GetByGroupId(all.get(), 999));
  stv::GroupListPtr some(STV_UserDb_ReadGroupsWithExpr(db_.get(), "$groupName==\"readers\""));
  ASSERT_TRUE(some);
  ASSERT_EQ(1, STV_Group_List_GetCount(some.get()));
  EXPECT_EQ(readers, STV_Group_GetGroupId(STV_Group_List_First(some.get())));
  // A query that names an unknown field gives null, unlike a valid query without matches, which
  // gives an empty list.
  EXPECT_EQ(nullptr, STV_UserDb_ReadGroupsWithExpr(db_.get(), "$nosuchfield==1"));
}

TEST_F(UserDb, UsersRoundTripWithGroupsDatesAndPermissions) {
  uint32_t group = addGroup("staff", STV_PERMISSION_READ);
  stv::UserPtr user(STV_User_new());
  STV_User_SetUserName(user.get(), "alice");
  STV_User_SetPrimaryGroupId(user.get(), group);
  STV_User_SetMaxBadLogins(user.get(), 5);
  velk::DatePtr created(VELK_Date_fromString("20250101"));
  STV_User_SetCreationDate(user.get(), created.get());
  STV_User_SetValidFrom(user.get(), STV_User_GetCreationDate(user.get()));
  STV_User_AddPermissions(user.get(), STV_PERMISSION_READ);
  // Adds to the mask set by the line before instead of replacing it; both bits are expected after
  // reading back.
  STV_User_AddPermissions(user.get(), STV_PERMISSION_UNDO);
  ASSERT_EQ(0, STV_UserDb_SetHashedPassword(user.get(), "correct horse"));
  ASSERT_EQ(0, STV_DB_BeginEdit(db_.get(), 0));
  ASSERT_EQ(0, STV_UserDb_AddUser(db_.get(), user.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(db_.get(), 0));
  EXPECT_NE(0u, STV_User_GetUserId(user.get()));

  ASSERT_EQ(0, STV_DB_Close(db_.get(), 0));
  // A new handle, opened for reading only, makes the checks below depend on what reached the file,
  // while user still holds the values to compare with.
  db_ = Factory(url_);
  ASSERT_EQ(0, STV_UserDb_Extend(db_.get()));
  ASSERT_EQ(0, STV_DB_Open(db_.get(), STV_DB_FLAG_READ));
  stv::UserListPtr users(STV_UserDb_ReadUsersWithExpr(db_.get(), nullptr));
  ASSERT_TRUE(users);
  ASSERT_EQ(1, STV_User_List_GetCount(users.get()));
  STV_USER *read = STV_User_List_First(users.get());
  EXPECT_EQ(STV_User_GetUserId(user.get()), STV_User_GetUserId(read));
  EXPECT_STREQ("alice", STV_User_GetUserName(read));
  EXPECT_EQ(group, STV_User_GetPrimaryGroupId(read));
  // Fields that were not set read back as absent: 0 for the group id, null for the end date.
  EXPECT_EQ(0u, STV_User_GetSecondaryGroupId(read));
  EXPECT_EQ(5, STV_User_GetMaxBadLogins(read));
  EXPECT_STREQ("20250101", VELK_Date_GetString(STV_User_GetCreationDate(read)));
  EXPECT_STREQ("20250101", VELK_Date_GetString(STV_User_GetValidFrom(read)));
  EXPECT_EQ(nullptr, STV_User_GetValidUntil(read));
  EXPECT_EQ(STV_PERMISSION_READ | STV_PERMISSION_UNDO, STV_User_GetPermissions(read));
  EXPECT_EQ(1, STV_UserDb_VerifyPassword(read, "correct horse"));
  EXPECT_EQ(0, STV_UserDb_VerifyPassword(read, "wrong horse"));
  EXPECT_EQ(nullptr, STV_User_List_Next(read));

  stv::UserListPtr none(STV_UserDb_ReadUsersWithExpr(db_.get(), "$userName==\"bob\""));
  ASSERT_TRUE(none);
  EXPECT_EQ(0, STV_User_List_GetCount(none.get()));
}

// The clear text never reaches the database file; equal passwords get different hashes.
TEST_F(UserDb, PasswordsAreSaltedHashesOnly) {
  stv::UserPtr a(STV_User_new());
  stv::UserPtr b(STV_User_new());
  STV_User_SetUserName(a.get(), "a");
  STV_User_SetUserName(b.get(), "b");
  ASSERT_EQ(0, STV_UserDb_SetHashedPassword(a.get(), "Secret-Pass-123"));
  ASSERT_EQ(0, STV_UserDb_SetHashedPassword(b.get(), "Secret-Pass-123"));
  std::string hashA = STV_User_GetPasswordHash(a.get());
  EXPECT_NE(hashA, STV_User_GetPasswordHash(b.get()));
  EXPECT_EQ(0u, hashA.find("pbkdf2-sha256$"));
  EXPECT_EQ(std::string::npos, hashA.find("Secret"));
  ASSERT_EQ(0, STV_DB_BeginEdit(db_.get(), 0));
  ASSERT_EQ(0, STV_UserDb_AddUser(db_.get(), a.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(db_.get(), 0));
  // Closed first, so that the file read next holds the finished edit.
  ASSERT_EQ(0, STV_DB_Close(db_.get(), 0));
  std::string file = testsupport::readFile(dir_.file("users.db"));
  EXPECT_EQ(std::string::npos, file.find("Secret-Pass-123"));
  // Proves that the user record is in the bytes searched; without it, the missing clear text could
  // just mean an empty file.
  EXPECT_NE(std::string::npos, file.find(hashA));

  stv::UserPtr none(STV_User_new());
  // A user without a stored hash matches no password, not even the empty one.
  EXPECT_EQ(0, STV_UserDb_VerifyPassword(none.get(), ""));
}

TEST_F(UserDb, ChangesNeedAnEditAndANameAndPlainDatabasesHaveNoUsers) {
  stv::UserPtr nameless(STV_User_new());
  ASSERT_EQ(0, STV_DB_BeginEdit(db_.get(), 0));
  // An edit is open here, so the missing name is the only reason for the refusal. Further down the
  // name is set and no edit is open, which isolates the other reason.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_UserDb_AddUser(db_.get(), nameless.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(db_.get(), 0));
  STV_User_SetUserName(nameless.get(), "late");
  EXPECT_EQ(VELK_ERROR_INVALID, STV_UserDb_AddUser(db_.get(), nameless.get()));

  Book plain;
  EXPECT_EQ(nullptr, STV_UserDb_ReadUsersWithExpr(plain.db(), nullptr));
  EXPECT_EQ(nullptr, STV_UserDb_ReadGroupByName(plain.db(), "x"));
}

}  // namespace
