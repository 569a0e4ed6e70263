// Import of the older program's data into a banking import context.
#include "engine/lib/statements/import_hst/be_import_hst.h"
#include "engine/lib/statements/be_stm_debugctx.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/directory.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>
#include <velkano/holders.h>
#include <zentavo/holders.h>

#include "engine/lib/statements/import_hst/hst_category.h"

#ifndef BE_LOGDOMAIN
// Applies only if no header included above has set the log domain.
#define BE_LOGDOMAIN "be"
#endif

namespace {

// Every top-level group of a file becomes a group of its own, also when names repeat.
constexpr uint32_t kReadFlags = VELK_DB_FLAGS_DEFAULT | VELK_DB_FLAGS_CREATE_GROUP;

// Reads a configuration-tree file into a new group → 0 or the read's code.
int readTree(const std::string &path, velk::DbNodePtr &tree) {
  // A fresh group for each read, so that nothing from a previously read file mixes with the new
  // content.
  tree.reset(VELK_DB_Group_new("hestrel"));
  return VELK_DB_ReadFile(tree.get(), path.c_str(), kReadFlags);
}

// Calls fn for each matching group. A null parent simply means no calls, which lets callers pass
// the result of a group lookup on without checking it. The next group is searched from the current
// one after fn returns, so fn must not remove or free it.
template <typename Fn>
void forEachGroup(VELK_DB_NODE *parent, const char *name, Fn fn) {
  if (parent == nullptr)
    return;
  for (VELK_DB_NODE *g = VELK_DB_FindFirstGroup(parent, name); g;
       g = VELK_DB_FindNextGroup(g, name))
    fn(g);
}

// The null default keeps a missing variable apart from one that is present but empty.
const char *text(VELK_DB_NODE *group, const char *name) {
  return VELK_DB_GetCharValue(group, name, 0, nullptr);
}

// A date variable "YYYYMMDD"; an invalid one is left out (with a warning).
velk::DatePtr date(VELK_DB_NODE *group, const char *name) {
  const char *t = text(group, name);
  // A missing or empty date is normal and gives no warning; the warning is kept for text that is
  // there but does not fit the template.
  if (t == nullptr || *t == 0)
    return velk::DatePtr();
  velk::DatePtr d(VELK_Date_fromStringWithTemplate(t, "YYYYMMDD"));
  if (!d)
    VELK_LOG_WARN(BE_LOGDOMAIN, "Ignoring invalid %s [%s]", name, t);
  return d;
}

// One transaction or transfer group of the older program as a banking transaction.
zv::TransactionPtr transactionFromDb(VELK_DB_NODE *group) {
  // Shared by transfers and booked statements. What differs between them, the transaction type and
  // the category, is set by the callers afterwards.
  zv::TransactionPtr t(ZV_Transaction_new());
  ZV_TRANSACTION *tr = t.get();
  int uniqueId = VELK_DB_GetIntValue(group, "transactionId", 0, 0);
  ZV_Transaction_SetUniqueId(tr, static_cast<uint32_t>(uniqueId));
  // An absent or invalid date gives an empty holder, and the transaction then keeps its date unset
  // instead of being dropped.
  if (velk::DatePtr d = date(group, "date"))
    ZV_Transaction_SetDate(tr, d.get());
  if (velk::DatePtr d = date(group, "valutaDate"))
    ZV_Transaction_SetValutaDate(tr, d.get());
  // The flag asks for an existing group, so looking for the value does not create an empty one in
  // the tree.
  if (VELK_DB_NODE *valueGroup = VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, "value")) {
    // A value that cannot be read costs the transaction its amount but not its place in the
    // import. The warning names the unique id, which is why that id is set earlier.
    if (zv::ValuePtr value{ZV_Value_fromDb(valueGroup)})
      ZV_Transaction_SetValue(tr, value.get());
    else
      VELK_LOG_WARN(BE_LOGDOMAIN, "Ignoring unreadable value of transaction %u",
                    ZV_Transaction_GetUniqueId(tr));
  }
  // 51 is used when the group has no text key of its own.
  ZV_Transaction_SetTextKey(tr, VELK_DB_GetIntValue(group, "textKey", 0, 51));

  // Pairs each variable name with its setter; a further text field needs just one more row.
  static const struct {
    const char *name;
    void (*set)(ZV_TRANSACTION *, const char *);
  } kTexts[] = {
      {"primanota", ZV_Transaction_SetPrimanota},
      {"fiId", ZV_Transaction_SetFiId},
      {"bankRef", ZV_Transaction_SetBankReference},
      {"custRef", ZV_Transaction_SetCustomerReference},
      {"localBankCode", ZV_Transaction_SetLocalBankCode},
      {"localAccountNumber", ZV_Transaction_SetLocalAccountNumber},
      {"localIban", ZV_Transaction_SetLocalIban},
      {"localBic", ZV_Transaction_SetLocalBic},
      {"remoteBankCode", ZV_Transaction_SetRemoteBankCode},
      {"remoteAccountNumber", ZV_Transaction_SetRemoteAccountNumber},
      {"remoteIban", ZV_Transaction_SetRemoteIban},
      {"remoteBic", ZV_Transaction_SetRemoteBic},
      {"remoteName", ZV_Transaction_SetRemoteName},
      {"purpose", ZV_Transaction_SetPurpose},  // the first value only
  };
  // Missing variables leave the field unset, while empty ones are passed on. importAccounts is
  // stricter and skips empty texts too.
  for (const auto &field : kTexts)
    if (const char *t = text(group, field.name))
      field.set(tr, t);
  return t;
}

// Fills ctx with the accounts and their planned transfers. An unreadable settings file is reported
// to the user and ends the import, but a readable one without accounts is a success that adds
// nothing.
int importAccounts(const std::string &base, ZV_IMEXPORTER_CONTEXT *ctx) {
  velk::DbNodePtr settings;
  int rv = readTree(base + "/settings.conf", settings);
  if (rv < 0) {
    VELK_Gui_ShowError("IO Error", "Error reading Hestrel settings (%d)", rv);
    return rv;
  }
  VELK_DB_NODE *accounts =
      VELK_DB_GetGroup(settings.get(), VELK_DB_FLAGS_PATHMUSTEXIST, "prg/accounts");
  forEachGroup(accounts, "account", [&](VELK_DB_NODE *account) {
    // Accounts are identified by bank code and account number. An account that ctx already knows
    // is reused, and a missing variable is passed as an empty text.
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetOrAddAccountInfo(
        ctx, 0, nullptr, VELK_DB_GetCharValue(account, "bankCode", 0, ""),
        VELK_DB_GetCharValue(account, "accountNumber", 0, ""), 0);
    static const struct {
      const char *name;
      void (*set)(ZV_IMEXPORTER_ACCOUNTINFO *, const char *);
    } kFields[] = {
        {"iban", ZV_ImExporterAccountInfo_SetIban},
        {"bic", ZV_ImExporterAccountInfo_SetBic},
        {"ownerName", ZV_ImExporterAccountInfo_SetOwnerName},
        {"accountName", ZV_ImExporterAccountInfo_SetAccountName},
        {"bankName", ZV_ImExporterAccountInfo_SetBankName},
    };
    for (const auto &field : kFields) {
      const char *t = text(account, field.name);
      // The info may have existed before, so an empty text must not wipe out a detail it already
      // holds.
      if (t && *t)
        field.set(info, t);
    }
    // An account without a "transfers" group yields null here, which forEachGroup takes as nothing
    // to do.
    forEachGroup(VELK_DB_GetGroup(account, VELK_DB_FLAGS_PATHMUSTEXIST, "transfers"), "transfer",
                 [&](VELK_DB_NODE *transfer) {
                   zv::TransactionPtr t = transactionFromDb(transfer);
                   ZV_Transaction_SetType(t.get(), ZV_Transaction_TypeTransfer);
                   // From here on the account info owns the transaction, hence the release.
                   ZV_ImExporterAccountInfo_AddTransaction(info, t.release());
                 });
  });
  return 0;
}

// The categories of one "categories" group and below, depth first; paths from the top.
void loadCategories(VELK_DB_NODE *categories, HST_CATEGORY *parent, HST_CATEGORY_TREE *tree,
                    HST_CATEGORY_IDMAP *map) {
  forEachGroup(categories, "category", [&](VELK_DB_NODE *group) {
    HST_CATEGORY *category = HST_Category_fromDb(group);
    // Leaving here also skips the sub-categories, because the recursion further down is not
    // reached.
    if (category == nullptr)
      return;
    const char *name = HST_Category_GetName(category);
    if (name && *name) {
      // A sub-category extends its parent's path: "Rent" below "Living" becomes "Living/Rent". At
      // the top, or below a parent without a path, the path starts with the category's own name.
      const char *parentPath = parent ? HST_Category_GetPath(parent) : nullptr;
      std::string path = parentPath ? std::string(parentPath) + "/" + name : std::string(name);
      HST_Category_SetPath(category, path.c_str());
    }
    // Top-level categories hang on the tree itself, deeper ones on their parent.
    if (parent)
      HST_Category_Tree_AddChild(parent, category);
    else
      HST_Category_Tree_Add(tree, category);
    // The map gives importTransFile direct access by id, whatever the depth of the category.
    HST_Category_IdMap_Insert(map, HST_Category_GetId(category), category);
    // The recursion comes last because the children read this category's path while theirs are
    // being built.
    loadCategories(VELK_DB_GetGroup(group, VELK_DB_FLAGS_PATHMUSTEXIST, "categories"), category,
                   tree, map);
  });
}

// Ends the progress display on every way out.
class HstProgress {
public:
  HstProgress(const char *title, const char *text, uint64_t total)
      : id_(VELK_Gui_ProgressStart(0x34, title, text, total, 0)) {}
  ~HstProgress() { VELK_Gui_ProgressEnd(id_); }
  // A copy would end the same progress display a second time.
  HstProgress(const HstProgress &) = delete;
  HstProgress &operator=(const HstProgress &) = delete;
  uint32_t id() const { return id_; }

private:
  uint32_t id_;
};

// The statements of one .trans file, each with its category text → 0.
void importTransFile(VELK_DB_NODE *file, const HST_CATEGORY_IDMAP *map,
                     ZV_IMEXPORTER_CONTEXT *ctx) {
  forEachGroup(file, "transaction", [&](VELK_DB_NODE *group) {
    zv::TransactionPtr t = transactionFromDb(group);
    int categoryId = VELK_DB_GetIntValue(group, "category", 0, 0);
    // An id of 0 stands for no category, also when the variable is missing. Negative ids must be
    // stopped before the cast, which would turn -1 into 4294967295.
    if (categoryId > 0) {
      const HST_CATEGORY *category =
          HST_Category_IdMap_Find(map, static_cast<uint32_t>(categoryId));
      // An id that is not in the map, or a category without a path, leaves the statement
      // uncategorised but still imported.
      const char *path = category ? HST_Category_GetPath(category) : nullptr;
      if (path) {
        // The prefix tells income from spending: an expense category with the path "Living/Rent"
        // gives "expense:Living/Rent".
        std::string categoryText =
            std::string(HST_Category_GetIsIncome(category) ? "income:" : "expense:") + path;
        ZV_Transaction_AddCategory(t.get(), categoryText.c_str());
      }
    }
    // Statements go to the context as a whole, unlike transfers, which are added to one particular
    // account info.
    ZV_ImExporterContext_AddTransaction(ctx, t.release());
  });
}

// Works in a fixed order: list the statement files, load the categories, then read the files one
// at a time. Failures in the first two steps end the import, whereas a single bad statement file
// is skipped.
int importStatements(const std::string &base, ZV_IMEXPORTER_CONTEXT *ctx) {
  velk::StringListPtr files(VELK_StringList_new());
  int rv = VELK_Directory_GetMatchingFilesRecursively((base + "/data/transactions").c_str(),
                                                      files.get(), "*.trans");
  if (rv < 0) {
    VELK_Gui_ShowError("IO Error", "Error reading Hestrel transaction list (%d)", rv);
    return rv;
  }
  // Having no statement files is not a failure. Returning before the category file is read means
  // that its absence does not matter in this case.
  if (VELK_StringList_Count(files.get()) == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "No transactions");
    return 0;
  }

  velk::DbNodePtr categoryFile;
  rv = readTree(base + "/data/categories.db", categoryFile);
  if (rv < 0) {
    VELK_Gui_ShowError("IO Error", "Error reading Hestrel category file (%d)", rv);
    return rv;
  }
  hst::CategoryTreePtr tree(HST_Category_Tree_new());
  hst::CategoryIdMapPtr map(HST_Category_IdMap_new(64));
  // The whole category tree has to be loaded before the first statement file, since the statements
  // carry only category ids. Just the first "categories" group at the top is used.
  loadCategories(VELK_DB_FindFirstGroup(categoryFile.get(), "categories"), nullptr, tree.get(),
                 map.get());

  // The total is the number of files, matched by one step for each file below, including the
  // skipped ones.
  HstProgress progress("Reading Transactions", "Reading bank statement files",
                    VELK_StringList_Count(files.get()));
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(files.get()); e;
       e = VELK_StringListEntry_Next(e)) {
    const char *path = VELK_StringListEntry_Data(e);
    // Declared inside the loop, so each file's tree is freed before the next one is read.
    velk::DbNodePtr file;
    rv = readTree(path, file);
    if (rv < 0)
      // Left out, but not unnoticed: the user learns which file's statements are missing.
      VELK_Gui_ProgressLog2(progress.id(), VELK_LoggerLevel_Error,
                            "Skipping unreadable Hestrel file %s (%d)", path, rv);
    else
      importTransFile(file.get(), map.get(), ctx);
    // Cancelling takes effect between files: a started file is finished, and what was added before
    // stays in ctx. Other results of the call are ignored.
    if (VELK_Gui_ProgressAdvance(progress.id(), VELK_GUI_PROGRESS_ONE) == VELK_ERROR_USER_ABORTED) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "User aborted");
      return VELK_ERROR_USER_ABORTED;
    }
  }
  return 0;
}

}  // namespace

int BE_Book_ImportHst(BE_BOOK *book, const char *folder, ZV_IMEXPORTER_CONTEXT *ctx) {
  (void)book;
  VELK_ASSERT(folder && ctx);
  std::string base = std::string(folder) + "/apps/hestrel";
  // Accounts come first, so their infos are already in ctx when the statements are added.
  int rv = importAccounts(base, ctx);
  if (rv < 0)
    return rv;
  rv = importStatements(base, ctx);
  if (rv < 0)
    return rv;
  // Comes last so that the debugging copy shows accounts and statements together; a failed or
  // cancelled import does not get this far.
  BE_StatementDebug_SaveContext(ctx, "brindor-hst-");
  return 0;
}
