// The banking handle: folders, initialisation, account specs, job ids, bank information.
#include "zvtest.h"

#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

using namespace zvtest;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// The mask drops the file type, so a directory with mode 040700 compares equal to 0700. A path
// that cannot be read gives -1, which equals no mode, so the comparison fails instead of passing
// by chance.
int modeOf(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// EXPECT is used because the fatal ASSERT macros return without a value and so cannot stand in a
// function that returns a string.
std::string userDataDir(ZV_BANKING *banking) {
  velk::BufferPtr buf = newBuffer();
  EXPECT_EQ(ZV_Banking_GetUserDataDir(banking, buf.get()), 0);
  return VELK_Buffer_GetStart(buf.get());
}

// The spec has no unique id yet; ZV_Banking_AddAccountSpec assigns one. All specs made here share
// IBAN, BIC and names, so tests must tell them apart by id, bank code or account number.
zv::AccountSpecPtr makeSpec(const char *bankCode, const char *accountNumber) {
  zv::AccountSpecPtr spec(ZV_AccountSpec_new());
  ZV_AccountSpec_SetCountry(spec.get(), "de");
  ZV_AccountSpec_SetBankCode(spec.get(), bankCode);
  ZV_AccountSpec_SetAccountNumber(spec.get(), accountNumber);
  ZV_AccountSpec_SetIban(spec.get(), "DE89370400440532013000");
  ZV_AccountSpec_SetBic(spec.get(), "TESTDEFFXXX");
  ZV_AccountSpec_SetOwnerName(spec.get(), "Erika Muster");
  ZV_AccountSpec_SetAccountName(spec.get(), "Giro");
  ZV_AccountSpec_SetBankName(spec.get(), "Testbank");
  return spec;
}

}  // namespace

TEST(BankingFolders, EnvironmentMovesTheFolderWhichIsOwnerOnly) {
  TempDir dir;
  // The folder does not exist yet, which leaves its creation to Init.
  std::string home = dir.path() + "/moved";
  // The variable has to be set before the handle is made, and the handle gets no folder of its
  // own, so the path can only come from the environment.
  ScopedEnv env("ZENTAVO_HOME", home.c_str());
  ZV_BANKING *banking = ZV_Banking_new("brindor-cli", nullptr, 0);
  ASSERT_NE(banking, nullptr);
  // The path is known before Init, unlike the shared folder below, which needs an open handle.
  EXPECT_EQ(userDataDir(banking), home);
  velk::BufferPtr shared = newBuffer();
  EXPECT_EQ(ZV_Banking_GetSharedDataDir(banking, "brindor", shared.get()), VELK_ERROR_NOT_OPEN) << "needs Init";
  ASSERT_EQ(ZV_Banking_Init(banking), 0);
  EXPECT_EQ(modeOf(home), 0700);
  // The shared folder is created by asking for it, and with the same owner-only mode as its
  // parent.
  ASSERT_EQ(ZV_Banking_GetSharedDataDir(banking, "brindor", shared.get()), 0);
  EXPECT_EQ(std::string(VELK_Buffer_GetStart(shared.get())), home + "/shared/brindor");
  EXPECT_EQ(modeOf(home + "/shared/brindor"), 0700);
  // The name becomes one folder below "shared", so names that would climb out, add a level, start
  // with a dot or be empty are refused.
  for (const char *bad : {"../x", "a/b", ".hidden", ""}) {
    velk::BufferPtr buf = newBuffer();
    EXPECT_EQ(ZV_Banking_GetSharedDataDir(banking, bad, buf.get()), VELK_ERROR_INVALID) << bad;
  }
  EXPECT_EQ(ZV_Banking_Fini(banking), 0);
  // Fini closes the handle once and a second call reports that it is not open. The handle itself
  // still has to be freed.
  EXPECT_EQ(ZV_Banking_Fini(banking), VELK_ERROR_NOT_OPEN);
  ZV_Banking_free(banking);
}

TEST(BankingFolders, OpenFolderIsClosedToOthersOnInit) {
  TempDir dir;
  std::string home = dir.path() + "/open";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  // The umask may have taken bits from the mode given to mkdir. Under a umask of 077 the folder
  // would already be 0700, and the check after Init would prove nothing, so the mode is set again
  // explicitly.
  chmod(home.c_str(), 0755);
  ZV_BANKING *banking = ZV_Banking_new("Brindor", home.c_str(), 0);
  ASSERT_EQ(ZV_Banking_Init(banking), 0);
  EXPECT_EQ(modeOf(home), 0700);
  ZV_Banking_free(banking);  // finishes the open Init itself
}

// A refused handle is null, so there is nothing to free. The name must be given and must not be a
// path, and the flag value 1 is turned down.
TEST(Banking, RefusesUnsafeApplicationNamesAndFlags) {
  TempDir dir;
  EXPECT_EQ(ZV_Banking_new("../evil", dir.path().c_str(), 0), nullptr);
  EXPECT_EQ(ZV_Banking_new(nullptr, dir.path().c_str(), 0), nullptr);
  EXPECT_EQ(ZV_Banking_new("Brindor", dir.path().c_str(), 1), nullptr);
}

TEST(Banking, RuntimeSettings) {
  Banking b;
  EXPECT_EQ(ZV_Banking_RuntimeConfig_SetCharValue(b.get(), "fintsApplicationVersionString", "0.9"), 0);
  EXPECT_STREQ(ZV_Banking_RuntimeConfig_GetCharValue(b.get(), "fintsApplicationVersionString"), "0.9");
  // Null removes the setting: the getter then returns a null pointer, not an empty string.
  EXPECT_EQ(ZV_Banking_RuntimeConfig_SetCharValue(b.get(), "fintsApplicationVersionString", nullptr), 0);
  EXPECT_EQ(ZV_Banking_RuntimeConfig_GetCharValue(b.get(), "fintsApplicationVersionString"), nullptr);
  EXPECT_EQ(ZV_Banking_RuntimeConfig_SetCharValue(b.get(), nullptr, "x"), VELK_ERROR_INVALID);
}

// Two handles with different application names are open on one folder at the same time. Each must
// see what the other has stored, which is checked in both directions.
TEST(AccountSpecs, AreSharedByAllApplicationNamesAndPersist) {
  Banking b;
  zv::AccountSpecPtr spec = makeSpec("37040044", "532013000");
  ZV_TRANSACTIONLIMITS *limits = ZV_TransactionLimits_new();
  ZV_TransactionLimits_SetMaxLinesPurpose(limits, 4);
  // A negative value and the day 99 are used to check that the stored form keeps the sign and does
  // not limit days to those of a calendar month.
  ZV_TransactionLimits_SetAllowWeekly(limits, -1);
  const uint8_t days[] = {1, 15, 99};
  ZV_TransactionLimits_SetValuesExecutionDayMonth(limits, days, 3);
  ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), 0x202, limits);
  // The limits are released before the spec is stored, so the spec must hold its own copy by now.
  ZV_TransactionLimits_free(limits);
  ASSERT_EQ(ZV_Banking_AddAccountSpec(b.get(), spec.get()), 0);
  // Adding a spec without an id writes the new id back into the caller's object, and the later
  // lookups, the update and the deletion depend on it.
  uint32_t id = ZV_AccountSpec_GetUniqueId(spec.get());
  EXPECT_NE(id, 0u);
  zv::AccountSpecPtr second = makeSpec("10000000", "42");
  ASSERT_EQ(ZV_Banking_AddAccountSpec(b.get(), second.get()), 0);
  EXPECT_NE(ZV_AccountSpec_GetUniqueId(second.get()), id);
  // The stored files are the user's alone.
  for (const char *file : {"accounts.conf", "counters.conf"})
    EXPECT_EQ(modeOf(b.folder() + "/" + file), 0600) << file;

  // Another program (another application name) on the same folder sees both.
  ZV_BANKING *gui = ZV_Banking_new("Brindor", b.folder().c_str(), 0);
  ASSERT_EQ(ZV_Banking_Init(gui), 0);
  ZV_ACCOUNTSPEC_LIST *raw = nullptr;
  ASSERT_EQ(ZV_Banking_GetAccountSpecList(gui, &raw), 0);
  // The caller owns the returned list, so it goes into a holder at once. That also leaves raw free
  // to be reused further down.
  zv::AccountSpecListPtr list(raw);
  EXPECT_EQ(ZV_AccountSpec_List_GetCount(list.get()), 2u);
  ZV_ACCOUNTSPEC *found = ZV_AccountSpec_List_GetByUniqueId(list.get(), id);
  ASSERT_NE(found, nullptr);
  // With two entries, the second spec following the first shows that the list keeps the order of
  // adding.
  EXPECT_EQ(ZV_AccountSpec_List_Next(ZV_AccountSpec_List_First(list.get())), ZV_AccountSpec_List_GetByUniqueId(list.get(), ZV_AccountSpec_GetUniqueId(second.get())));
  EXPECT_STREQ(ZV_AccountSpec_GetOwnerName(found), "Erika Muster");
  EXPECT_STREQ(ZV_AccountSpec_GetBankName(found), "Testbank");
  const ZV_TRANSACTIONLIMITS *l = ZV_AccountSpec_GetTransactionLimitsForCommand(found, 0x202);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(ZV_TransactionLimits_GetMaxLinesPurpose(l), 4);
  EXPECT_EQ(ZV_TransactionLimits_GetAllowWeekly(l), -1);
  // Limits that were never set read back as 0 for a number and null for a list of values, and a
  // command without limits gives null altogether.
  EXPECT_EQ(ZV_TransactionLimits_GetMaxLenPurpose(l), 0);
  ASSERT_EQ(ZV_TransactionLimits_GetValuesExecutionDayMonthUsed(l), 3);
  EXPECT_EQ(ZV_TransactionLimits_GetValuesExecutionDayMonth(l)[2], 99);
  EXPECT_EQ(ZV_TransactionLimits_GetValuesCycleWeek(l), nullptr);
  EXPECT_EQ(ZV_AccountSpec_GetTransactionLimitsForCommand(found, 0x200), nullptr);

  ZV_ACCOUNTSPEC *byId = nullptr;
  ASSERT_EQ(ZV_Banking_GetAccountSpecByUniqueId(gui, id, &byId), 0);
  // The single spec is an object of its own, released separately from the list.
  zv::AccountSpecPtr owned(byId);
  EXPECT_STREQ(ZV_AccountSpec_GetAccountNumber(byId), "532013000");
  ZV_ACCOUNTSPEC *missing = nullptr;
  EXPECT_EQ(ZV_Banking_GetAccountSpecByUniqueId(gui, 999, &missing), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(ZV_Banking_GetAccountSpecByUniqueId(gui, 0, &missing), VELK_ERROR_NOT_FOUND);

  // Changing and deleting.
  ZV_AccountSpec_SetAccountName(spec.get(), "Renamed");
  // The spec already carries its id, so adding it again replaces the stored entry. After the
  // deletion below exactly one spec is left, under its new name.
  ASSERT_EQ(ZV_Banking_AddAccountSpec(gui, spec.get()), 0);
  ASSERT_EQ(ZV_Banking_DeleteAccountSpec(gui, ZV_AccountSpec_GetUniqueId(second.get())), 0);
  EXPECT_EQ(ZV_Banking_DeleteAccountSpec(gui, ZV_AccountSpec_GetUniqueId(second.get())), VELK_ERROR_NOT_FOUND);
  ZV_Banking_Fini(gui);
  ZV_Banking_free(gui);
  // The first handle was open all along, so finding the change here shows that it does not answer
  // from an older list.
  ASSERT_EQ(ZV_Banking_GetAccountSpecList(b.get(), &raw), 0);
  zv::AccountSpecListPtr after(raw);
  ASSERT_EQ(ZV_AccountSpec_List_GetCount(after.get()), 1u);
  EXPECT_STREQ(ZV_AccountSpec_GetAccountName(ZV_AccountSpec_List_First(after.get())), "Renamed");
}

// No account file yet (a first start) is an empty list: no failure, no error line logged.
TEST(AccountSpecs, ListNeedsInitAndCopesWithNoFile) {
  TempDir dir;
  ZV_BANKING *banking = ZV_Banking_new("Brindor", dir.path().c_str(), 0);
  ZV_ACCOUNTSPEC_LIST *raw = nullptr;
  EXPECT_EQ(ZV_Banking_GetAccountSpecList(banking, &raw), VELK_ERROR_NOT_OPEN);
  ASSERT_EQ(ZV_Banking_Init(banking), 0);
  // A lambda converts to a plain function pointer only if it captures nothing, so the counter has
  // to be static. It is reset because a static keeps its value when the test is repeated in one
  // process.
  static int errorLines = 0;
  errorLines = 0;
  // Lower levels are more severe, so the comparison counts errors and everything graver. The
  // previous hook is kept and put back right after the call under test.
  VELK_LOGGER_HOOK_FN outer = VELK_Logger_SetHookFn([](const char *, int level, const char *) {
    if (level <= VELK_LoggerLevel_Error) errorLines++;
  });
  ASSERT_EQ(ZV_Banking_GetAccountSpecList(banking, &raw), 0);
  VELK_Logger_SetHookFn(outer);
  EXPECT_EQ(errorLines, 0);
  zv::AccountSpecListPtr list(raw);
  EXPECT_EQ(ZV_AccountSpec_List_First(list.get()), nullptr);
  // The handle goes first and the list only at the end of the scope, so the list must not depend
  // on the handle.
  ZV_Banking_free(banking);
}

TEST(AccountSpecs, FillTransactionTakesLocalAccountData) {
  zv::AccountSpecPtr spec = makeSpec("37040044", "532013000");
  // The spec is never stored and would have no id, so one is set by hand to see it arrive in the
  // job.
  ZV_AccountSpec_SetUniqueId(spec.get(), 17);
  zv::TransactionPtr job(ZV_Transaction_new());
  ASSERT_EQ(ZV_Banking_FillTransactionFromAccountSpec(job.get(), spec.get()), 0);
  EXPECT_STREQ(ZV_Transaction_GetLocalCountry(job.get()), "de");
  EXPECT_STREQ(ZV_Transaction_GetLocalBankCode(job.get()), "37040044");
  EXPECT_STREQ(ZV_Transaction_GetLocalAccountNumber(job.get()), "532013000");
  EXPECT_STREQ(ZV_Transaction_GetLocalIban(job.get()), "DE89370400440532013000");
  EXPECT_STREQ(ZV_Transaction_GetLocalBic(job.get()), "TESTDEFFXXX");
  EXPECT_STREQ(ZV_Transaction_GetLocalName(job.get()), "Erika Muster");
  EXPECT_EQ(ZV_Transaction_GetUniqueAccountId(job.get()), 17u);
  EXPECT_EQ(ZV_Banking_FillTransactionFromAccountSpec(nullptr, spec.get()), VELK_ERROR_INVALID);
}

TEST(JobIds, NeverRepeatAcrossHandlesAndRuns) {
  Banking b;
  std::set<uint32_t> seen;
  for (int i = 0; i < 5; i++)
    EXPECT_TRUE(seen.insert(ZV_Banking_ReserveJobId(b.get())).second);
  // The second handle opens the same folder while the first is still in use, so the ids must be
  // counted in the folder and not in the handle.
  ZV_BANKING *other = ZV_Banking_new("Brindor", b.folder().c_str(), 0);
  ASSERT_EQ(ZV_Banking_Init(other), 0);
  for (int i = 0; i < 5; i++)
    EXPECT_TRUE(seen.insert(ZV_Banking_ReserveJobId(other)).second);
  ZV_Banking_free(other);
  EXPECT_EQ(seen.count(0u), 0u);
  // Ten different ids, none of them 0 and the highest 10, can only be 1 to 10: the second handle
  // went on at 6 and no number was skipped.
  EXPECT_EQ(*seen.rbegin(), 10u);
}

TEST(BankInfo, FoundInTheUsersBankDataAndNullWhenUnknown) {
  Banking b;
  std::string folder = b.folder() + "/bankinfo";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  testsupport::writeFile(folder + "/de.conf", testsupport::readFile(testsupport::dataPath("zentavo/bankinfo-de.conf")));
  zv::BankInfoPtr info(ZV_Banking_GetBankInfo(b.get(), "de", nullptr, "99999901"));
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(ZV_BankInfo_GetBic(info.get()), "TESTDE99XXX");
  EXPECT_STREQ(ZV_BankInfo_GetBankName(info.get()), "Testbank Eins");
  EXPECT_STREQ(ZV_BankInfo_GetLocation(info.get()), "Musterstadt");
  zv::BankInfoPtr upper(ZV_Banking_GetBankInfo(b.get(), nullptr, nullptr, "99999902"));
  ASSERT_NE(upper, nullptr) << "country defaults to de";
  // This bank has no BIC in the directory, which reads as null and not as an empty string.
  EXPECT_EQ(ZV_BankInfo_GetBic(upper.get()), nullptr);
  EXPECT_EQ(ZV_Banking_GetBankInfo(b.get(), "de", nullptr, "12345678"), nullptr);
  EXPECT_EQ(ZV_Banking_GetBankInfo(b.get(), "at", nullptr, "99999901"), nullptr);
  // The country is part of a file name, so one that would lead out of the folder finds nothing,
  // although de.conf exists.
  EXPECT_EQ(ZV_Banking_GetBankInfo(b.get(), "../de", nullptr, "99999901"), nullptr);
  EXPECT_EQ(ZV_Banking_GetBankInfo(b.get(), "de", nullptr, ""), nullptr);
}

TEST(GuiExtension, RecordsAndForgetsTheGui) {
  Banking b;
  VELK_GUI *gui = VELK_Gui_new();
  ASSERT_EQ(ZV_Gui_Extend(gui, b.get()), 0);
  EXPECT_EQ(ZV_Banking_GetGui(b.get()), gui);
  // Unextend only undoes the link to the handle. The GUI still belongs to the caller, who frees it
  // afterwards.
  ASSERT_EQ(ZV_Gui_Unextend(gui), 0);
  EXPECT_EQ(ZV_Banking_GetGui(b.get()), nullptr);
  EXPECT_EQ(ZV_Gui_Unextend(gui), VELK_ERROR_NOT_FOUND);
  VELK_Gui_free(gui);
}

// A spec stored under an id of the caller's choice is never replaced by a later new one.
TEST(AccountSpecs, FreshIdsPassAnIdChosenByTheCaller) {
  Banking b;
  zv::AccountSpecPtr chosen = makeSpec("37040044", "532013000");
  ZV_AccountSpec_SetUniqueId(chosen.get(), 3);
  ASSERT_EQ(ZV_Banking_AddAccountSpec(b.get(), chosen.get()), 0);
  // The set starts with the chosen id, so a fresh spec that was given 3 would fail the insert.
  // Four are added because ids counted up from 1 would reach 3 on the third.
  std::set<uint32_t> ids{3};
  for (int i = 0; i < 4; i++) {
    zv::AccountSpecPtr fresh = makeSpec("10000000", std::to_string(i).c_str());
    ASSERT_EQ(ZV_Banking_AddAccountSpec(b.get(), fresh.get()), 0);
    EXPECT_TRUE(ids.insert(ZV_AccountSpec_GetUniqueId(fresh.get())).second) << ZV_AccountSpec_GetUniqueId(fresh.get());
  }
  ZV_ACCOUNTSPEC_LIST *raw = nullptr;
  ASSERT_EQ(ZV_Banking_GetAccountSpecList(b.get(), &raw), 0);
  zv::AccountSpecListPtr list(raw);
  // One chosen and four fresh specs make five; a replaced entry would leave fewer. The account
  // number then shows that id 3 still holds the original spec.
  EXPECT_EQ(ZV_AccountSpec_List_GetCount(list.get()), 5u);
  EXPECT_STREQ(ZV_AccountSpec_GetAccountNumber(ZV_AccountSpec_List_GetByUniqueId(list.get(), 3)), "532013000");
}
