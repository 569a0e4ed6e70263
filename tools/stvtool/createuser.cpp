// createuser: adds a user with groups, a limit of bad logins, a validity period,
// permissions and a password asked through the console GUI.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

#include "commands.h"
#include <velkano/holders.h>
#include <strovia/holders.h>
#include "permissions.h"
#include "userdbcommand.h"
#include "utils.h"

namespace stvtool {

namespace {

const VELK_ARGS kCreateUserArgs[] = {
    dbUrlOption(1),
    textOption("username", 1, 1, "u", "username", "Name of the user"),
    textOption("primaryGroupName", 0, 1, "g1", nullptr, "Name of the primary group"),
    textOption("secondaryGroupName", 0, 1, "g2", nullptr, "Name of the secondary group"),
    textOption("tertiaryGroupName", 0, 1, "g3", nullptr, "Name of the tertiary group"),
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_INT, "maxBadLogins", 0, 0, nullptr, "maxbadlogins",
     "Maximum number of bad logins allowed", "Maximum number of bad logins allowed"},
    textOption("validFrom", 0, 1, nullptr, "validfrom",
               "User is valid from beginning of the given day (YYYYMMDD)"),
    textOption("validUntil", 0, 1, nullptr, "validuntil",
               "User is valid until end of the given day (YYYYMMDD)"),
    textOption("permission", 0, 16, "p", nullptr,
               "Permission (can be given multiple times: read modify add delete open undo all)"),
    kHelpRow};

const int kDefaultMaxBadLogins = 5;
const int kMinPasswordLength = 5;

// Room for the password including its terminating zero: at most 64 characters.
const int kPasswordBufferSize = 65;

// The only place the clear-text password exists; wiped on every way out.
class PasswordBuffer {
public:
  PasswordBuffer() = default;
  ~PasswordBuffer() { wipe(); }
  PasswordBuffer(const PasswordBuffer &) = delete;
  PasswordBuffer &operator=(const PasswordBuffer &) = delete;
  char *data() { return bytes_.data(); }
  // explicit_bzero is not removed by the optimiser as a dead store.
  void wipe() { explicit_bzero(bytes_.data(), bytes_.size()); }

private:
  std::array<char, kPasswordBufferSize> bytes_{};
};

struct GroupSlot {
  const char *variable;
  const char *role;
  void (*setId)(STV_USER *, uint32_t);
};

const GroupSlot kGroupSlots[] = {
    {"primaryGroupName", "Primary", STV_User_SetPrimaryGroupId},
    {"secondaryGroupName", "Secondary", STV_User_SetSecondaryGroupId},
    {"tertiaryGroupName", "Tertiary", STV_User_SetTertiaryGroupId},
};

int setUserGroups(STV_DB *db, VELK_DB_NODE *local, STV_USER *user) {
  for (const GroupSlot &slot : kGroupSlots) {
    const char *name = VELK_DB_GetCharValue(local, slot.variable, 0, nullptr);
    if (!name || !*name) continue;
    stv::GroupPtr group(STV_UserDb_ReadGroupByName(db, name));
    if (!group) {
      VELK_LOG_ERROR(nullptr, "%s group \"%s\" not found", slot.role, name);
      return VELK_ERROR_GENERIC;
    }
    slot.setId(user, STV_Group_GetGroupId(group.get()));
  }
  return 0;
}

int setUserDates(VELK_DB_NODE *local, STV_USER *user) {
  velk::DatePtr today(VELK_Date_CurrentDate());
  STV_User_SetCreationDate(user, today.get());

  const char *validFrom = VELK_DB_GetCharValue(local, "validFrom", 0, nullptr);
  if (validFrom) {
    velk::DatePtr date(VELK_Date_fromString(validFrom));
    if (!date) {
      VELK_LOG_ERROR(nullptr, "Invalid date spec (validfrom): \"%s\"", validFrom);
      return VELK_ERROR_GENERIC;
    }
    STV_User_SetValidFrom(user, date.get());
  } else {
    STV_User_SetValidFrom(user, STV_User_GetCreationDate(user));
  }

  const char *validUntil = VELK_DB_GetCharValue(local, "validUntil", 0, nullptr);
  if (validUntil) {
    velk::DatePtr date(VELK_Date_fromString(validUntil));
    if (!date) {
      VELK_LOG_ERROR(nullptr, "Invalid date spec (validuntil): \"%s\"", validUntil);
      return VELK_ERROR_GENERIC;
    }
    STV_User_SetValidUntil(user, date.get());
  }
  return 0;
}

// Asks for the new user's password and stores only its hash in the user.
int setUserPassword(STV_USER *user) {
  PasswordBuffer password;
  int rv = VELK_Gui_GetPassword(VELK_GUI_INPUT_FLAGS_CONFIRM, STV_User_GetUserName(user), tr("Password"),
                                tr("Please input the password for the new user:"), password.data(),
                                kMinPasswordLength, kPasswordBufferSize, VELK_Gui_PasswordMethod_Text,
                                nullptr, 0);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on password input (%d)", rv);
    return rv;
  }
  rv = STV_UserDb_SetHashedPassword(user, password.data());
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not set the password (%d)", rv);
    return rv;
  }
  return 0;
}

stv::UserPtr userFromArgs(STV_DB *db, VELK_DB_NODE *local) {
  stv::UserPtr user(STV_User_new());
  STV_User_SetUserName(user.get(), VELK_DB_GetCharValue(local, "userName", 0, nullptr));
  int rv = setUserGroups(db, local, user.get());
  if (rv >= 0) {
    STV_User_SetMaxBadLogins(user.get(), VELK_DB_GetIntValue(local, "maxBadLogins", 0, kDefaultMaxBadLogins));
    rv = setUserDates(local, user.get());
  }
  if (rv >= 0) rv = setUserPassword(user.get());
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Could not make the user from the options (%d)", rv);
    return nullptr;
  }
  STV_User_AddPermissions(user.get(), permissionsFromArgs(local, "permission"));
  return user;
}

int addUserFromArgs(STV_DB *db, VELK_DB_NODE *local) {
  stv::UserPtr user = userFromArgs(db, local);
  if (!user) {
    VELK_LOG_INFO(nullptr, "here");
    return VELK_ERROR_GENERIC;
  }
  int rv = STV_UserDb_AddUser(db, user.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Could not add the user (%d)", rv);
    return rv;
  }
  return 0;
}

// Refuses, in words, a date option that is no date, a first valid day after the last (a
// user who could never log in), a negative count of bad logins and an unknown permission.
bool checkUserOptions(VELK_DB_NODE *local) {
  velk::DatePtr dates[2];
  const char *texts[2] = {};
  const char *names[2] = {"validfrom", "validuntil"};
  for (int i = 0; i < 2; i++) {
    texts[i] = VELK_DB_GetCharValue(local, i == 0 ? "validFrom" : "validUntil", 0, nullptr);
    if (!texts[i]) continue;
    dates[i].reset(VELK_Date_fromString(texts[i]));
    if (!dates[i]) {
      fprintf(stderr, "ERROR: Invalid date \"%s\" for --%s (YYYYMMDD, a day of the calendar)\n", texts[i],
              names[i]);
      return false;
    }
  }
  if (dates[1]) {
    // Without --validfrom the user is valid from today.
    velk::DatePtr today(VELK_Date_CurrentDate());
    const VELK_DATE *first = dates[0] ? dates[0].get() : today.get();
    if (VELK_Date_Compare(first, dates[1].get()) > 0) {
      fprintf(stderr,
              "ERROR: The first valid day %s is after the last valid day \"%s\" of --validuntil: the user "
              "could never log in\n",
              texts[0] ? (std::string("\"") + texts[0] + "\" of --validfrom").c_str() : "(today)", texts[1]);
      return false;
    }
  }
  const int maxBadLogins = VELK_DB_GetIntValue(local, "maxBadLogins", 0, kDefaultMaxBadLogins);
  if (maxBadLogins < 0) {
    fprintf(stderr, "ERROR: Invalid number of bad logins %d for --maxbadlogins (0 or more)\n", maxBadLogins);
    return false;
  }
  return permissionsKnown(local, "permission");
}

}  // namespace

int createUser(VELK_DB_NODE *args, int argc, char **argv) {
  return runUserDbAdd(args, argc, argv, kCreateUserArgs, "Error opening database", "Error creating user",
                      addUserFromArgs, checkUserOptions);
}

}  // namespace stvtool
