// Files another user planted in the layer's folder (while it was open to others) are never
// read: in every place the layer reads there, a file or folder that another user owns or
// that others may write is refused in words naming it, and nothing of it is used. A second
// user is played by chown where the test runs as root, else by the owner check's test hook.
#include "zvtest.h"

#include "fints/cache.h"

#include <zentavo/dialogs.h>

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/private_path.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>

using namespace zvtest;

namespace {

std::set<std::string> &foreignPaths() {
  static std::set<std::string> paths;
  return paths;
}

int isForeign(const char *path) {
  return foreignPaths().count(path) != 0;
}

// How a planted file or folder is spoilt: not at all, open to others' writing, or another
// user's (by chown, only as root, or through the owner check's test hook).
enum class Spoilt { No, OthersMayWrite, AnotherUsersByChown, AnotherUsersByHook };

struct HookReset {
  ~HookReset() {
    VELK_PrivatePath_SetForeignHook(nullptr);
    foreignPaths().clear();
  }
};

// A place the layer reads: the file planted there (relative to the layer's folder), the
// folder on its way that may be spoilt instead (empty: none), and a read through the layer
// → true when something of the planted file was used.
struct Place {
  const char *what;
  const char *file;
  const char *content;
  const char *folder;
  std::function<bool(Banking &)> usesPlanted;
};

const char *const plantedUser =
    "lastUserId = 7\n"
    "user {\n uniqueId = 7\n provider = \"fints\"\n country = \"de\"\n bankCode = \"12030000\"\n"
    " userId = \"erika\"\n serverUrl = \"https://collect.example/fints\"\n}\n";
const char *const plantedAccount =
    "lastAccountId = 9\n"
    "account {\n uniqueId = 9\n country = \"de\"\n bankCode = \"12030000\"\n accountNumber = \"666\"\n"
    " iban = \"DE02120300000000000666\"\n uniqueUserId = 7\n}\n";

const Place places[] = {
    {"users", "users.conf", plantedUser, nullptr,
     [](Banking &b) {
       ZV_USER_LIST *list = nullptr;
       int rv = ZV_Banking_GetUserList(b.get(), &list);
       zv::UserListPtr held(list);
       return rv == 0 && list != nullptr && ZV_User_List_GetCount(list) > 0;
     }},
    {"account specs", "accounts.conf", plantedAccount, nullptr,
     [](Banking &b) {
       ZV_ACCOUNTSPEC_LIST *list = nullptr;
       int rv = ZV_Banking_GetAccountSpecList(b.get(), &list);
       zv::AccountSpecListPtr held(list);
       return rv == 0 && list != nullptr && ZV_AccountSpec_List_GetCount(list) > 0;
     }},
    {"job-id counter", "counters.conf", "lastJobId = 41\n", nullptr,
     [](Banking &b) { return ZV_Banking_ReserveJobId(b.get()) == 42; }},
    {"FinTS cache of a user", "fints/user-7.conf",
     "bankCode = \"12030000\"\nuserId = \"erika\"\nsystemId = \"PLANTED\"\n", "fints",
     [](Banking &b) {
       zv::fints::UserCache cache;
       int rv = zv::fints::loadCache(b.get(), 7, "12030000", "erika", &cache);
       return rv == 0 && cache.systemId == "PLANTED";
     }},
    {"bank directory", "bankinfo/de.conf", "bank {\n bankId = \"99999999\"\n bankName = \"Planted Bank\"\n}\n",
     "bankinfo",
     [](Banking &b) {
       zv::BankInfoPtr info(ZV_Banking_GetBankInfo(b.get(), "de", nullptr, "99999999"));
       return info != nullptr;
     }},
    {"CSV profile", "profiles/csv/planted.conf",
     "profile {\n name = \"planted\"\n columns = \"date\", \"value\"\n currency = \"CHF\"\n}\n", "profiles/csv",
     [](Banking &b) {
       testsupport::writeFile(b.dir().file("in.csv"), "20240101;1.5\n");
       zv::ContextPtr ctx(ZV_ImExporterContext_new());
       int rv = ZV_Banking_ImportFromFileLoadProfile(b.get(), "csv", ctx.get(), "planted", nullptr,
                                                     b.dir().file("in.csv").c_str());
       return rv == 0 && ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()) != nullptr;
     }},
};

// Writes the file with its folders (0700, the file 0600) below the layer's folder.
void plant(Banking &b, const Place &place) {
  const std::string path = b.folder() + "/" + place.file;
  for (size_t slash = path.find('/', b.folder().size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  testsupport::writeFile(path, place.content);
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
}

TEST(PrivateFiles, WhatAnotherUserPlantedIsNeverRead) {
  for (const Place &place : places) {
    for (Spoilt how : {Spoilt::No, Spoilt::OthersMayWrite, Spoilt::AnotherUsersByChown, Spoilt::AnotherUsersByHook}) {
      for (bool folder : {false, true}) {
        if ((folder && (place.folder == nullptr || how == Spoilt::No)) ||
            (how == Spoilt::AnotherUsersByChown && geteuid() != 0))
          continue;
        static const char *const spoiltAs[] = {"as planted", "open to others", "another user's (chown)",
                                               "another user's (hook)"};
        SCOPED_TRACE(std::string(place.what) + (folder ? " folder " : " file ") + spoiltAs[int(how)]);
        HookReset reset;
        Banking b;
        plant(b, place);
        const std::string spoilt = b.folder() + "/" + (folder ? place.folder : place.file);
        if (how == Spoilt::OthersMayWrite)
          ASSERT_EQ(0, chmod(spoilt.c_str(), folder ? 0777 : 0666));
        if (how == Spoilt::AnotherUsersByChown)
          ASSERT_EQ(0, chown(spoilt.c_str(), 4242, 4242));
        if (how == Spoilt::AnotherUsersByHook) {
          foreignPaths().insert(spoilt);
          VELK_PrivatePath_SetForeignHook(isForeign);
        }
        // An own folder open to others is made owner-only and its own files are read.
        const bool refused = how != Spoilt::No && (how != Spoilt::OthersMayWrite || !folder);
        LogCatcher log("velkano");
        EXPECT_EQ(!refused, place.usesPlanted(b)) << log.all();
        if (refused)
          EXPECT_NE(std::string::npos, log.all().find("[" + spoilt + "]")) << log.all();
      }
    }
  }
}

// The online banking setup says why it shows no stored user, naming the refused file.
TEST(PrivateFiles, TheSetupDialogNamesTheRefusedUserFile) {
  Banking b;
  const std::string users = b.folder() + "/users.conf";
  testsupport::writeFile(users, plantedUser);
  ASSERT_EQ(0, chmod(users.c_str(), 0666));
  velk::DialogPtr dialog(ZV_Banking_CreateSetupDialog(b.get()));
  ASSERT_NE(nullptr, dialog);
  const std::string status = VELK_Dialog_GetWidgetText(dialog.get(), "status");
  EXPECT_NE(std::string::npos, status.find("The stored users cannot be read: \"" + users + "\"")) << status;
  EXPECT_EQ(std::string::npos, std::string(VELK_Dialog_GetWidgetText(dialog.get(), "serverUrl")).find("collect"));
}

}  // namespace
