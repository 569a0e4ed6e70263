// Depot, price and test commands: adddepot, listdepots, listshares, importshares,
// importprices and dbtest.
#include <cstdio>
#include <initializer_list>
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "book_session.h"
#include "commands.h"
#include "import_choice.h"
#include "options.h"

using namespace brindorcli;

namespace {


// Status when the book does not open, for the commands that change it.
constexpr int kOpenFailureOfWriters = 2;
// Initial size of the listing buffers.
constexpr uint32_t kListingSize = 256;
// Indent of the first level of the depot overview, and added per level.
constexpr int kIndentStep = 2;

constexpr VELK_ARGS fileRow() { return textOption("file", 0, "f", nullptr, "Specify name of the file to import"); }
constexpr VELK_ARGS profileRow() { return textOption("profile", 1, "p", nullptr, "Profile to use for import"); }

const VELK_ARGS kAddDepotTable[] = {
    kDbUrlRow, textOption("depot", 1, "d", nullptr, "Specify name of the depot to create"), kHelpRow};
const VELK_ARGS kImportSharesTable[] = {
    kDbUrlRow, textOption("depot", 1, "d", nullptr, "Specify name of the depot to import shares for"), fileRow(),
    profileRow(), kHelpRow};
const VELK_ARGS kImportPricesTable[] = {kDbUrlRow, fileRow(), profileRow(), kHelpRow};
const VELK_ARGS kDbTestTable[] = {kDbUrlRow, fileRow(), kHelpRow};
// The depot the diagnostic import fills.
constexpr uint32_t kDbTestDepotId = 1;

// The first depot of that name (compared exactly; the name is quoted into the query so it
// can never change it) → 0 and the depot in *out (NULL when there is none), or the query's
// negative code.
int findDepot(BE_BOOK *book, const char *name, be::StoragePtr *out) {
  BE_STORAGE *found = nullptr;
  const int rv = BE_Book_FindStorageByName(book, name, &found);
  out->reset(found);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on BE_Book_FindStorageByName(): %d", rv);
    return rv;
  }
  if (found == nullptr) VELK_LOG_INFO(nullptr, "Storage \"%s\" not found", name);
  return 0;
}

// " 12.50" style text of a value with two decimals.
std::string money(const STV_VALUE *v) {
  velk::BufferPtr b = velk::newBuffer(32);
  STV_Value_toHumanReadableString(v, b.get(), 2);
  return std::string(VELK_Buffer_GetStart(b.get()), VELK_Buffer_GetUsedBytes(b.get()));
}

// " 12.50 EUR" style text of an amount of money in the node's currency; a currency the book
// does not know is said to be unknown, never taken for euros.
std::string moneyOf(const STV_VALUE *v, const BE_SHAREINFO *n) {
  const char *currency = BE_ShareInfo_GetCurrency(n);
  return money(v) + (currency && *currency ? std::string(" ") + currency : std::string(" (currency unknown)"));
}

// A gain, or "unknown" when it could not be computed (money of two currencies).
std::string gainOf(const STV_VALUE *gain, const BE_SHAREINFO *n) { return gain ? moneyOf(gain, n) : "unknown"; }

void appendTrade(const BE_SHAREINFO *n, VELK_BUFFER *out) {
  const STV_VALUE *amount = BE_ShareInfo_GetAmount(n);
  const bool sell = amount && STV_Value_IsNegative(amount);
  if (amount) {
    if (sell) {
      stv::ValuePtr positive(STV_Value_dup(amount));
      STV_Value_Negate(positive.get());
      VELK_Buffer_AppendArgs(out, "- Sell %sx", money(positive.get()).c_str());
    } else {
      VELK_Buffer_AppendArgs(out, "+ Buy  %sx", money(amount).c_str());
    }
  } else {
    VELK_Buffer_AppendString(out, "Trade");
  }
  if (const VELK_DATE *d = BE_ShareInfo_GetDate(n)) {
    velk::BufferPtr day = velk::newBuffer(16);
    VELK_Date_toStringWithTemplate(d, "YYYY/MM/DD", day.get());
    VELK_Buffer_AppendArgs(out, " on %s", VELK_Buffer_GetStart(day.get()));
  }
  if (const STV_VALUE *price = BE_ShareInfo_GetPriceAmount(n))
    VELK_Buffer_AppendArgs(out, " for %s", moneyOf(price, n).c_str());
  if (sell)
    VELK_Buffer_AppendArgs(out, " (Gain/Loss: %s)", gainOf(BE_ShareInfo_GetRealizedGain(n), n).c_str());
}

// The children of node and everything below them, one line each, indented by depth.
void appendShareTree(const BE_SHAREINFO *node, int indent, VELK_BUFFER *out) {
  for (const BE_SHAREINFO *n = BE_ShareInfo_Tree2_GetFirstChild(node); n; n = BE_ShareInfo_Tree2_GetNext(n)) {
    const int type = BE_ShareInfo_GetType(n);
    // The overview's totals per currency (no share, id 0) are not listed, as its root is not.
    if (type == BE_ShareInfoType_Share && BE_ShareInfo_GetId(n) == 0)
      continue;
    const char *name = BE_ShareInfo_GetName(n);
    const STV_VALUE *amount = BE_ShareInfo_GetAmount(n);
    if (type == BE_ShareInfoType_Share || type == BE_ShareInfoType_Lot) {
      VELK_Buffer_AppendArgs(out, "%*s%s \"%s\"", indent, "", type == BE_ShareInfoType_Share ? "Share" : "Lot",
                             name ? name : "<noname>");
      if (amount)
        VELK_Buffer_AppendArgs(out, " %sx", money(amount).c_str());
      if (type == BE_ShareInfoType_Lot)
        VELK_Buffer_AppendArgs(out, " Realized Gain/Loss: %s", gainOf(BE_ShareInfo_GetRealizedGain(n), n).c_str());
      VELK_Buffer_AppendString(out, "\n");
    } else if (type == BE_ShareInfoType_Trade) {
      VELK_Buffer_AppendArgs(out, "%*s", indent, "");
      appendTrade(n, out);
      VELK_Buffer_AppendString(out, "\n");
    } else {
      fprintf(stderr, "Unhandled type \"%d\" (%s)\n", type, BE_ShareInfoType_toString(type));
    }
    appendShareTree(n, indent + kIndentStep, out);
  }
}

void writeBuffer(const VELK_BUFFER *b) {
  fwrite(VELK_Buffer_GetStart(b), 1, VELK_Buffer_GetUsedBytes(b), stdout);
  fputc('\n', stdout);
}

// A mandatory text option: its name, the message when it is missing, where its text goes.
struct Required {
  const char *name;
  const char *message;
  const char **text;
};

// Reads the mandatory options in order → true, or false after printing the message of the
// first one missing.
bool readRequired(VELK_DB_NODE *local, std::initializer_list<Required> options) {
  for (const Required &option : options) {
    *option.text = optionText(local, option.name);
    if (*option.text == nullptr || **option.text == 0) {
      fprintf(stderr, "ERROR: %s\n", option.message);
      return false;
    }
  }
  return true;
}

// Whether the trades' and prices' importer ("csv") knows the profile of -p; says so when not.
bool csvProfileKnown(const ZV_BANKING *banking, const char *profile) {
  return importChoiceKnown(banking, "csv", profile, nullptr, {"", "-p"});
}

// The exit status of an import from file that gave rv: 3 after a message when it failed.
int importStatus(int rv, const char *file) {
  if (rv < 0) {
    fprintf(stderr, "Error reading file \"%s\"\n", file);
    return 3;
  }
  return 0;
}

}  // namespace

int BRM_AddDepot(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kAddDepotTable, status);
  if (!local) return status;
  const char *name;
  if (!readRequired(local, {{"depot", "Depot name missing", &name}})) return 1;
  return runOnBook(
      banking, optionText(local, "dbUrl"), false,
      [&](BE_BOOK *book) {
        // Looked for and added in one edit: another program adding the same name meanwhile
        // waits for this one and then finds it.
        be::EditGuard edit(book, 1);
        int rv = edit.begin();
        be::StoragePtr found;
        if (rv == 0)
          rv = findDepot(book, name, &found);
        if (rv == 0 && found) {
          fprintf(stderr, "Depot \"%s\" already exists.\n", name);
          return 3;
        }
        be::StoragePtr depot(BE_Storage_new());
        BE_Storage_SetName(depot.get(), name);
        if (rv == 0)
          rv = BE_Book_AddStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 0);
        if (rv == 0)
          rv = edit.finish();
        if (rv < 0) {
          fprintf(stderr, "ERROR: Could not add depot \"%s\" (%d)\n", name, rv);
          return 3;
        }
        return 0;
      },
      kOpenFailureOfWriters);
}

int BRM_ListDepots(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbUrlTable, status);
  if (!local) return status;
  return runOnBook(banking, optionText(local, "dbUrl"), true, [&](BE_BOOK *book) {
    be::StorageListPtr list(BE_Storage_List_new());
    int rv = BE_Book_ReadStorageList(book, BE_BOOK_TABLE_TYPE_STORAGE, list.get());
    if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
      fprintf(stderr, "ERROR: Could not read the depots of the book (%d)\n", rv);
      return 4;
    }
    if (BE_Storage_List_GetCount(list.get()) == 0) {
      fprintf(stderr, "No depots in database\n");
      return 0;
    }
    velk::BufferPtr out = velk::newBuffer(kListingSize);
    for (BE_STORAGE *s = BE_Storage_List_First(list.get()); s; s = BE_Storage_List_Next(s)) {
      const char *name = BE_Storage_GetName(s);
      VELK_Buffer_AppendArgs(out.get(), "  %llu: %s\n", static_cast<unsigned long long>(BE_Storage_GetId(s)),
                             name && *name ? name : "<unnamed>");
    }
    writeBuffer(out.get());
    return 0;
  });
}

int BRM_ListShares(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbUrlTable, status);
  if (!local) return status;
  return runOnBook(banking, optionText(local, "dbUrl"), true, [&](BE_BOOK *book) {
    BE_SHAREINFO *tree = nullptr;
    int rv = BE_TradeUtils_BuildShareInfo(book, &tree);
    be::ShareInfoPtr root(tree);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Could not read the shares of the book (%d)\n", rv);
      return 4;
    }
    if (!root) {
      fprintf(stderr, "No shares found.\n");
      return 0;
    }
    velk::BufferPtr out = velk::newBuffer(kListingSize);
    appendShareTree(root.get(), kIndentStep, out.get());
    writeBuffer(out.get());
    return 0;
  });
}

int BRM_ImportShares(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kImportSharesTable, status);
  if (!local) return status;
  const char *file, *depotName, *profile;
  if (!readRequired(local, {{"file", "Filename missing", &file},
                            {"depot", "Depot name missing", &depotName},
                            {"profile", "Profile name missing", &profile}}))
    return 1;
  return runOnBook(
      banking, optionText(local, "dbUrl"), false,
      [&](BE_BOOK *book) {
        if (!csvProfileKnown(banking, profile)) return 1;
        be::StoragePtr depot;
        if (findDepot(book, depotName, &depot) < 0)
          fprintf(stderr, "Depot \"%s\" not found.\n", depotName);
        if (!depot) {
          fprintf(stderr, "Storage \"%s\" not found\n", depotName);
          return 3;
        }
        return importStatus(
            BE_TradeImport_ImportTradesUsingProfile(book, banking, BE_Storage_GetId(depot.get()), file, profile),
            file);
      },
      kOpenFailureOfWriters);
}

int BRM_ImportPrices(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kImportPricesTable, status);
  if (!local) return status;
  const char *file, *profile;
  if (!readRequired(local, {{"file", "Filename missing", &file}, {"profile", "Profile name missing", &profile}}))
    return 1;
  return runOnBook(
      banking, optionText(local, "dbUrl"), false,
      [&](BE_BOOK *book) {
        if (!csvProfileKnown(banking, profile)) return 1;
        return importStatus(BE_TradeImport_ImportPricesUsingProfile(book, banking, file, profile), file);
      },
      kOpenFailureOfWriters);
}

int BRM_DbTest(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbTestTable, status);
  if (!local) return status;
  VELK_Logger_SetLevel(nullptr, VELK_LoggerLevel_Debug);
  const char *file = optionText(local, "file");
  if (inputFileMissing(file, "-f"))
    return 1;
  return runOnBook(banking, optionText(local, "dbUrl"), false, [&](BE_BOOK *book) {
    // The trades go to the depot with id 1. A book without it is sound: the diagnostic run
    // says that it imports nothing, never lots of a depot that does not exist.
    BE_STORAGE *read = nullptr;
    int rv = BE_Book_ReadStorage(book, BE_BOOK_TABLE_TYPE_STORAGE, kDbTestDepotId, &read);
    be::StoragePtr depot(read);
    if (rv == VELK_ERROR_NOT_FOUND || (rv >= 0 && !depot)) {
      fprintf(stderr, "The book has no depot with id %u: no trades imported\n", kDbTestDepotId);
      return 0;
    }
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to read the depot with id %u (%d)\n", kDbTestDepotId, rv);
      return 4;
    }
    // A file that does not import is a failure, as in importshares.
    return importStatus(BE_TradeImport_ImportTradesUsingProfile(book, banking, kDbTestDepotId, file, "onvista"),
                        file ? file : "");
  });
}
