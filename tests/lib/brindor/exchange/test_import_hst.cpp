// Import of the older program's data into a banking import context.
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include <engine/lib/statements/import_hst/be_import_hst.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

#include "exchange_test_support.h"

using namespace xchgtest;
namespace fs = std::filesystem;

namespace {

using Context = zv::ContextPtr;

// Makes a missing string differ from an empty one in comparisons, and avoids building a
// std::string from null.
std::string str(const char *s) { return s ? s : "<none>"; }

// What a test looks at of one transaction of the context.
struct Seen {
  std::string account;  // bank code/account number of its account info
  std::string category, purpose, date, valutaDate, value, remoteName;
  int textKey = 0;
  // Borrowed from the context, so it is valid only while that context lives.
  const ZV_TRANSACTION *t = nullptr;
};

std::string valueText(const ZV_VALUE *v) {
  if (!v)
    return "<none>";
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  ZV_Value_toString(v, buf.get());
  return std::string(VELK_Buffer_GetStart(buf.get())) + " " + str(ZV_Value_GetCurrency(v));
}

// Transactions of a type by unique id, from every account info.
std::map<uint32_t, Seen> collect(const ZV_IMEXPORTER_CONTEXT *ctx, int type) {
  // Keyed by unique id across all accounts, so the map's size equals the number of transactions
  // only while no id occurs twice.
  std::map<uint32_t, Seen> seen;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    // The search for the next transaction must use the same type and last argument as the first,
    // or the walk would mix kinds.
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, type, 0)) {
      Seen s;
      s.account = str(ZV_ImExporterAccountInfo_GetBankCode(info)) + "/" +
                  str(ZV_ImExporterAccountInfo_GetAccountNumber(info));
      s.category = str(ZV_Transaction_GetCategory(t));
      s.purpose = str(ZV_Transaction_GetPurpose(t));
      const VELK_DATE *d = ZV_Transaction_GetDate(t);
      s.date = d ? VELK_Date_GetString(d) : "<none>";
      const VELK_DATE *vd = ZV_Transaction_GetValutaDate(t);
      s.valutaDate = vd ? VELK_Date_GetString(vd) : "<none>";
      s.value = valueText(ZV_Transaction_GetValue(t));
      s.remoteName = str(ZV_Transaction_GetRemoteName(t));
      s.textKey = ZV_Transaction_GetTextKey(t);
      s.t = t;
      // A later transaction with the same id replaces the earlier one.
      seen[ZV_Transaction_GetUniqueId(t)] = s;
    }
  }
  return seen;
}

// Runs each import into a fresh context, as the test framework builds a new fixture object for
// every test. The engine is started by the base class, while the imports themselves are called
// without a book.
class ImportHstTest : public ExchangeTest {
protected:
  // The fixture's folder, or a copy of it without the files named.
  std::string folder(std::initializer_list<const char *> without = {}) {
    // With nothing to leave out, the import reads the shared fixture in place.
    std::string fixture = testsupport::dataPath("exchange/hestrel");
    if (without.size() == 0)
      return fixture;
    // The copy has one fixed name in the test's home folder, and copying over existing files
    // throws, so a test can ask for a reduced folder only once.
    std::string copy = file("hestrel");
    fs::copy(fixture, copy, fs::copy_options::recursive);
    // Takes whole folders as well as files. A path that does not exist is no error, so a misspelt
    // name would leave the copy complete.
    for (const char *relative : without)
      fs::remove_all(copy + "/apps/hestrel/" + relative);
    return copy;
  }

  Context ctx_{ZV_ImExporterContext_new()};
};

TEST_F(ImportHstTest, AccountsAndTransfers) {
  // The transfers and the accounts come from the same import; the checks below rely on the giro
  // account being listed first and the savings account second.
  ASSERT_EQ(0, BE_Book_ImportHst(nullptr, folder().c_str(), ctx_.get()));

  ZV_IMEXPORTER_ACCOUNTINFO *giro = ZV_ImExporterContext_GetFirstAccountInfo(ctx_.get());
  ASSERT_NE(nullptr, giro);
  EXPECT_EQ("37020500", str(ZV_ImExporterAccountInfo_GetBankCode(giro)));
  EXPECT_EQ("1234567", str(ZV_ImExporterAccountInfo_GetAccountNumber(giro)));
  EXPECT_EQ("DE89370400440532013000", str(ZV_ImExporterAccountInfo_GetIban(giro)));
  EXPECT_EQ("TESTDEXXXXX", str(ZV_ImExporterAccountInfo_GetBic(giro)));
  EXPECT_EQ("Ada Example", str(ZV_ImExporterAccountInfo_GetOwnerName(giro)));
  EXPECT_EQ("Giro", str(ZV_ImExporterAccountInfo_GetAccountName(giro)));
  EXPECT_EQ("Example Bank", str(ZV_ImExporterAccountInfo_GetBankName(giro)));
  ZV_IMEXPORTER_ACCOUNTINFO *savings = ZV_ImExporterAccountInfo_List_Next(giro);
  ASSERT_NE(nullptr, savings);
  EXPECT_EQ("7654321", str(ZV_ImExporterAccountInfo_GetAccountNumber(savings)));
  EXPECT_EQ("Savings", str(ZV_ImExporterAccountInfo_GetAccountName(savings)));
  // The missing IBAN has to be absent, not an empty string.
  EXPECT_EQ("<none>", str(ZV_ImExporterAccountInfo_GetIban(savings)));

  std::map<uint32_t, Seen> transfers = collect(ctx_.get(), ZV_Transaction_TypeTransfer);
  ASSERT_EQ(2u, transfers.size());
  const Seen &rent = transfers[501];
  EXPECT_EQ("37020500/1234567", rent.account);
  EXPECT_EQ("20230105", rent.date);
  EXPECT_EQ("-25.5 EUR", rent.value);
  EXPECT_EQ("Rent January", rent.purpose) << "the first purpose line only";
  EXPECT_EQ("Landlord", rent.remoteName);
  EXPECT_EQ("DE02120300000000202051", str(ZV_Transaction_GetRemoteIban(rent.t)));
  EXPECT_EQ(51, rent.textKey) << "missing text key";
  EXPECT_EQ("<none>", transfers[502].date) << "a date of another form is left out";
  EXPECT_EQ("<none>", transfers[502].value);
}

TEST_F(ImportHstTest, StatementsWithTheirCategories) {
  LogRecorder log;
  // The result is 0 although one statement file cannot be read: a single bad file does not fail
  // the import.
  ASSERT_EQ(0, BE_Book_ImportHst(nullptr, folder().c_str(), ctx_.get()));
  std::map<uint32_t, Seen> statements = collect(ctx_.get(), ZV_Transaction_TypeStatement);
  ASSERT_EQ(7u, statements.size());

  // A category is its kind, a colon and the names from the top down, joined by slashes. Statement
  // 1005 lies three levels deep and gives "expense:Expenses/Food/Restaurant".
  const struct {
    uint32_t id;
    const char *category;
  } kCategories[] = {
      {1001, "expense:Expenses/Car"},
      {1002, "income:Salary"},
      {1003, "<none>"},  // id that categories.db does not define
      {1004, "expense:Orphan"},  // below a category without name: the path starts afresh
      {1005, "expense:Expenses/Food/Restaurant"},
      {1006, "<none>"},  // category 0
      {1007, "<none>"},  // the category without name has no path
  };
  for (const auto &c : kCategories)
    EXPECT_EQ(c.category, statements[c.id].category) << c.id;

  // Statement 1001 has every field filled and is checked in full; the others are checked only for
  // what sets them apart.
  const Seen &inspection = statements[1001];
  EXPECT_EQ("37020500/1234567", inspection.account) << "filed under its own account";
  EXPECT_EQ("20230110", inspection.date);
  EXPECT_EQ("20230111", inspection.valutaDate);
  EXPECT_EQ("-42.1 EUR", inspection.value);
  EXPECT_EQ(5, inspection.textKey);
  EXPECT_EQ("Inspection", inspection.purpose);
  const ZV_TRANSACTION *t = inspection.t;
  EXPECT_EQ("P1", str(ZV_Transaction_GetPrimanota(t)));
  EXPECT_EQ("FI-1", str(ZV_Transaction_GetFiId(t)));
  EXPECT_EQ("BR1", str(ZV_Transaction_GetBankReference(t)));
  EXPECT_EQ("CR1", str(ZV_Transaction_GetCustomerReference(t)));
  EXPECT_EQ("DE89370400440532013000", str(ZV_Transaction_GetLocalIban(t)));
  EXPECT_EQ("TESTDEXXXXX", str(ZV_Transaction_GetLocalBic(t)));
  EXPECT_EQ("50010517", str(ZV_Transaction_GetRemoteBankCode(t)));
  EXPECT_EQ("999", str(ZV_Transaction_GetRemoteAccountNumber(t)));
  EXPECT_EQ("DE12500105170648489890", str(ZV_Transaction_GetRemoteIban(t)));
  EXPECT_EQ("REMODEXXXXX", str(ZV_Transaction_GetRemoteBic(t)));
  EXPECT_EQ("Garage Example", inspection.remoteName);

  EXPECT_EQ("<none>", statements[1003].date) << "invalid date";
  EXPECT_EQ(51, statements[1002].textKey);
  // Another bank code than that of statement 1001, so statements are spread over several account
  // infos.
  EXPECT_EQ("10020030/7654321", statements[1007].account);
  // The unreadable file is left out, but not without a word.
  EXPECT_EQ(0u, statements.count(1008));
  // The message must name the file, so the user can tell which statements are absent.
  EXPECT_TRUE(log.hasError("broken.trans")) << log.errors();
}

// A missing statement folder is logged as an error but does not fail the import, and the two
// transfers still arrive, as they do not depend on that folder.
TEST_F(ImportHstTest, SettingsWithoutStatementFiles) {
  LogRecorder log;
  ASSERT_EQ(0, BE_Book_ImportHst(nullptr, folder({"data/transactions"}).c_str(), ctx_.get()));
  EXPECT_EQ(2u, collect(ctx_.get(), ZV_Transaction_TypeTransfer).size());
  EXPECT_TRUE(collect(ctx_.get(), ZV_Transaction_TypeStatement).empty());
  EXPECT_TRUE(log.hasError("No transactions"));
}

// Unlike the statement files, the settings and the category file are required: without either one
// the import returns an error.
TEST_F(ImportHstTest, UnreadableFilesStopTheImport) {
  const struct {
    const char *removed;
    const char *message;
  } kCases[] = {
      {"settings.conf", "Error reading Hestrel settings (-51)"},
      {"data/categories.db", "Error reading Hestrel category file (-51)"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.removed);
    // Each case gets its own folder, context and recorder, so that neither a file removed nor a
    // message logged by the first case can affect the second.
    testsupport::TempDir dir;
    std::string copy = dir.file("hestrel");
    fs::copy(testsupport::dataPath("exchange/hestrel"), copy, fs::copy_options::recursive);
    fs::remove(copy + "/apps/hestrel/" + c.removed);
    Context ctx(ZV_ImExporterContext_new());
    LogRecorder log;
    EXPECT_EQ(VELK_ERROR_NOT_FOUND, BE_Book_ImportHst(nullptr, copy.c_str(), ctx.get()));
    EXPECT_TRUE(log.hasError(c.message)) << log.errors();
  }
}

// A progress display whose user aborts at the first step.
class AbortingGui {
public:
  AbortingGui() : gui_(VELK_Gui_new()) {
    // The callbacks are captureless lambdas used as plain functions. The id handed out here is
    // arbitrary, as the other two callbacks ignore it.
    VELK_Gui_SetProgressStartFn(gui_.get(),
                                [](VELK_GUI *, uint32_t, const char *, const char *, uint64_t,
                                   uint32_t) -> uint32_t { return 7; });
    // Every advance reports the abort, so an import stops at the first one it makes.
    VELK_Gui_SetProgressAdvanceFn(gui_.get(), [](VELK_GUI *, uint32_t, uint64_t) { return VELK_ERROR_USER_ABORTED; });
    VELK_Gui_SetProgressEndFn(gui_.get(), [](VELK_GUI *, uint32_t) {
      ended()++;
      return 0;
    });
    // Reset before the display is installed, because the counter outlives each instance.
    ended() = 0;
    VELK_Gui_SetGui(gui_.get());
  }
  // Takes the display out of use before the member holding it is released.
  ~AbortingGui() { VELK_Gui_SetGui(nullptr); }
  // Static because the end callback has no access to the object. It counts how often a progress
  // was ended.
  static int &ended() {
    static int n = 0;
    return n;
  }

private:
  velk::GuiPtr gui_;
};

// An abort does not empty the context: the transfers and the two statements read before it stay.
TEST_F(ImportHstTest, AbortAfterTheFirstFile) {
  AbortingGui gui;
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, BE_Book_ImportHst(nullptr, folder().c_str(), ctx_.get()));
  std::map<uint32_t, Seen> statements = collect(ctx_.get(), ZV_Transaction_TypeStatement);
  EXPECT_EQ(2u, statements.size());
  EXPECT_EQ(1u, statements.count(1001));
  EXPECT_EQ(1u, statements.count(1002));
  EXPECT_EQ(2u, collect(ctx_.get(), ZV_Transaction_TypeTransfer).size());
  // The progress has to be closed exactly once on the abort path too.
  EXPECT_EQ(1, AbortingGui::ended());
}

// The context holds the user's bank data: it is written only on request, and then to a
// new private file, never to a fixed name in the shared temporary folder.
TEST_F(ImportHstTest, DebugCopyOfTheContextOnlyOnRequest) {
  testsupport::TempDir tmp;
  // Points the temporary folder at an empty one of the test's own, so any file the import leaves
  // there is seen.
  testsupport::ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
  {
    // Set for this block only, so the first import runs without the request whatever the
    // surrounding environment holds.
    testsupport::ScopedEnv off(BE_IMPORTHST_SAVECTX_ENV, nullptr);
    ASSERT_EQ(0, BE_Book_ImportHst(nullptr, folder().c_str(), ctx_.get()));
    EXPECT_TRUE(fs::is_empty(tmp.path()));
  }
  testsupport::ScopedEnv on(BE_IMPORTHST_SAVECTX_ENV, "1");
  // Two runs with contexts of their own show that the second neither overwrites nor reuses the
  // file of the first.
  for (int run = 0; run < 2; run++) {
    Context ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(0, BE_Book_ImportHst(nullptr, folder().c_str(), ctx.get()));
  }
  std::vector<fs::path> written;
  for (const auto &entry : fs::directory_iterator(tmp.path()))
    written.push_back(entry.path());
  ASSERT_EQ(2u, written.size()) << "each run writes a file of its own";
  for (const auto &path : written) {
    // A search that may start only at position 0 tests for a prefix.
    EXPECT_EQ(0u, path.filename().string().rfind("brindor-hst-", 0)) << path;
    struct stat st {};
    // Does not follow a symbolic link, so the mode checked belongs to the entry itself and not to
    // a target elsewhere.
    ASSERT_EQ(0, lstat(path.c_str(), &st));
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(0600u, st.st_mode & 0777);
    // The remote name of statement 1001 shows that the file really holds the imported data.
    EXPECT_NE(std::string::npos, testsupport::readFile(path).find("Garage Example"));
  }
}

}  // namespace
