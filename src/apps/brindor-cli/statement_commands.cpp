// Statement commands: dbimport, exportStm, dblisttrans, dblisttransfers and dbrecon.

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/statements/be_reconcile.h>
#include <engine/lib/statements/be_stm_export.h>
#include <engine/lib/statements/be_stm_import.h>
#include <strovia/sharing.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/imexporter.h>

#include <zentavo/holders.h>
#include "banking_session.h"
#include "book_open.h"
#include "book_session.h"
#include "commands.h"
#include "import_choice.h"
#include "options.h"

using namespace brindorcli;

namespace {

const VELK_ARGS kImportTable[] = {
    kDbUrlRow,
    textOption("inFile", 0, "f", "infile", "Specify the file to read the data from"),
    textOption("importerName", 0, nullptr, "importer", "Specify the importer to use"),
    textOption("profileName", 0, nullptr, "profile", "Specify the import profile to use"),
    textOption("profileFile", 0, nullptr, "profile-file", "Specify the file to load the import profile from"),
    textOption("bankId", 0, "b", "bank", "overwrite the bank code"),
    textOption("accountId", 0, "a", "account", "overwrite the account number"),
    kHelpRow,
};

// One table for exportStm, dblisttrans and dblisttransfers.
const VELK_ARGS kExportTable[] = {
    kDbUrlRow,
    textOption("queryString", 0, "q", "query", "Specify the transactions to export"),
    textOption("outFile", 0, "o", "outfile", "Specify the file to store the data in"),
    textOption("exporterName", 0, nullptr, "exporter", "Specify the exporter to use"),
    textOption("profileName", 0, nullptr, "profile", "Specify the export profile to use"),
    textOption("profileFile", 0, nullptr, "profile-file", "Specify the file to load the export profile from"),
    kHelpRow,
};

const char *orEmpty(const char *text) { return text ? text : ""; }

// Gives every account info of the context the bank code and/or account number given. Both
// together name the account: the file's own IBAN, which may name another, no longer counts.
void overrideAccounts(ZV_IMEXPORTER_CONTEXT *context, const char *bankCode, const char *accountNumber) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(context); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    if (bankCode) ZV_ImExporterAccountInfo_SetBankCode(info, bankCode);
    if (accountNumber) ZV_ImExporterAccountInfo_SetAccountNumber(info, accountNumber);
    if (bankCode && accountNumber) ZV_ImExporterAccountInfo_SetIban(info, nullptr);
  }
}

// Files the bookings of every assigned account info under the own account of the book that
// the options named: its bank code, account number and IBAN become theirs.
void takeOwnAccounts(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(context); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    BE_BANKACCOUNT *read = nullptr;
    const uint32_t id = ZV_ImExporterAccountInfo_GetAccountId(info);
    if (id == 0 || BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, id, &read) < 0 || !read) continue;
    be::BankAccountPtr account(read);
    ZV_ImExporterAccountInfo_SetIban(info, BE_BankAccount_GetIban(account.get()));
    for (int type : {ZV_Transaction_TypeStatement, ZV_Transaction_TypeTransfer})
      for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
           t = ZV_Transaction_List_FindNextByType(t, type, 0)) {
        ZV_Transaction_SetLocalBankCode(t, BE_BankAccount_GetBankCode(account.get()));
        ZV_Transaction_SetLocalAccountNumber(t, BE_BankAccount_GetAccountNumber(account.get()));
        ZV_Transaction_SetLocalIban(t, BE_BankAccount_GetIban(account.get()));
      }
  }
}

// Exit status of an import whose file holds statements of no bank account of the book: nothing
// was stored.
constexpr int kStatusNoAccountMatches = 6;
// Exit status of an import whose statements are all in the book while another program is
// importing into it: that program may still take them out again, so nothing is settled.
constexpr int kStatusImportingElsewhere = 7;

int statementCount(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  return ZV_ImExporterAccountInfo_GetTransactionCount(info, ZV_Transaction_TypeStatement, 0);
}

// "bank code "…", account number "…" and IBAN "…"" of an account, the missing parts left out.
std::string accountWords(const char *bankCode, const char *accountNumber, const char *iban) {
  std::vector<std::string> parts;
  if (bankCode && *bankCode) parts.push_back(std::string("bank code \"") + bankCode + "\"");
  if (accountNumber && *accountNumber) parts.push_back(std::string("account number \"") + accountNumber + "\"");
  if (iban && *iban) parts.push_back(std::string("IBAN \"") + iban + "\"");
  if (parts.empty()) return "no bank code, account number or IBAN";
  std::string words = parts[0];
  for (size_t i = 1; i < parts.size(); i++) words += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return words;
}

// What the book's own bank accounts hold, one line each, for the user to compare.
void printOwnAccounts(BE_BOOK *book) {
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get());
  int own = 0;
  for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
    if (BE_BankAccount_GetOwnerType(ba) != 0 || BE_BankAccount_GetOwnerId(ba) != 0) continue;
    if (own++ == 0) fprintf(stderr, "The book's own bank accounts:\n");
    fprintf(
        stderr, "  \"%s\": %s\n", orEmpty(BE_BankAccount_GetAccountName(ba)),
        accountWords(BE_BankAccount_GetBankCode(ba), BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetIban(ba))
            .c_str());
  }
  if (own == 0) fprintf(stderr, "The book holds no own bank account.\n");
}

// An import of a file in parts: what it has seen of the file's accounts so far (the statements
// of accounts the book has, those of accounts it lacks, the accounts already named), and the
// first failure of the book.
struct PartsImport {
  PartsImport(BE_BOOK *book, BE_STATEMENT_IMPORT *import, const char *bankCode, const char *accountNumber)
      : book(book), import(import), bankCode(bankCode), accountNumber(accountNumber) {}
  BE_BOOK *book;
  BE_STATEMENT_IMPORT *import;
  const char *bankCode;
  const char *accountNumber;
  int matched = 0;
  int unmatched = 0;
  std::set<std::string> unmatchedAccounts;
  int failure = 0;
};

// Tells the user about every account of the part that no bank account of the book matches (the
// import leaves its data out), each once, and counts the statements of both kinds.
void noteAccounts(PartsImport &run, ZV_IMEXPORTER_CONTEXT *part) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(part); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    if (ZV_ImExporterAccountInfo_GetAccountId(info) != 0) {
      run.matched += statementCount(info);
      continue;
    }
    run.unmatched += statementCount(info);
    const std::string words = accountWords(ZV_ImExporterAccountInfo_GetBankCode(info),
                                           ZV_ImExporterAccountInfo_GetAccountNumber(info),
                                           ZV_ImExporterAccountInfo_GetIban(info));
    if (run.unmatchedAccounts.insert(words).second)
      fprintf(stderr, "WARNING: No bank account of the book matches the account with %s; its data is not imported.\n",
              words.c_str());
  }
}

// One part of the file into the book, its accounts as the options say → 0 or the book's code.
int importPart(ZV_IMEXPORTER_CONTEXT *part, void *userData) {
  PartsImport &run = *static_cast<PartsImport *>(userData);
  if (run.bankCode || run.accountNumber) overrideAccounts(part, run.bankCode, run.accountNumber);
  int rv = BE_StatementImport_ContextAssignAccountIds(run.book, part);
  if (rv >= 0) {
    noteAccounts(run, part);
    if (run.bankCode && run.accountNumber) takeOwnAccounts(run.book, part);
    rv = BE_StatementImport_AddContext(run.import, part);
  }
  if (rv < 0) run.failure = rv;
  return rv;
}

// After the file was read: the book's own bank accounts when an account of the file had none,
// and → true when the file holds statements and all of them belong to such accounts, so that
// the import stores none.
bool reportUnmatchedAccounts(const PartsImport &run) {
  if (!run.unmatchedAccounts.empty()) printOwnAccounts(run.book);
  if (run.unmatched == 0 || run.matched > 0) return false;
  fprintf(stderr,
          "ERROR: None of the %d statements of the file belongs to a bank account of the book; nothing was "
          "imported. Add the account to the book, or name one of its accounts with -b/--bank and "
          "-a/--account.\n",
          run.unmatched);
  return true;
}

// Tells the user that the file's statements were found in the book while another program is
// importing into it, so that none of them is called imported → true; false when this import
// wrote anything (statements, a booked balance), the file holds none, or no other program is
// importing.
bool reportImportElsewhere(BE_BOOK *book, int inFile, bool wroteAnything) {
  if (inFile == 0 || wroteAnything || !STV_DB_ImportingElsewhere(BE_Book_GetDataBase(book))) return false;
  fprintf(stderr,
          "WARNING: The statements of the file are in the book, but another program is importing into this book "
          "right now and has not finished: it may still take them out again. Nothing was imported. Import the "
          "file again when the other program is done.\n");
  return true;
}

// 0 when the query runs on the table, else its code: a walk that stops at its first object.
int queryRuns(BE_BOOK *book, int tableType, const char *query) {
  static int stop;
  auto first = [](BE_BOOK *, int, STV_OBJECT *, void *) -> void * { return &stop; };
  const int rv = BE_Book_ForEveryQueryObject(book, tableType, 0, query, first, nullptr, nullptr);
  return rv >= 0 || rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

}  // namespace

int BRM_DbImport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kImportTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");
  const char *bankCode = optionText(local, "bankId");
  const char *accountNumber = optionText(local, "accountId");
  const char *importerName = optionText(local, "importerName", "csv");
  const char *profileName = optionText(local, "profileName", "default");
  const char *profileFile = optionText(local, "profileFile");
  const char *inFile = optionText(local, "inFile");
  // Without a file the data comes from standard input, but never from a terminal.
  if (inputFileMissing(inFile, "-f/--infile")) return 1;

  return runWithBanking(banking, [&] {
    // A name the banking layer does not know is the command line's error, not the file's.
    if (!importChoiceKnown(banking, importerName, profileName, profileFile, {"--importer", "--profile"})) return 1;
    OpenBook book;
    if (book.open(banking, dbUrl) < 0) return 4;
    const uint32_t sessionBefore = STV_DB_NewestOwnSession(BE_Book_GetDataBase(book.get()));
    // The file is stored in parts as it is read, all in one edit: a fault anywhere in it, or
    // of the book, stores nothing.
    BE_STATEMENT_IMPORT *begun = nullptr;
    int rv = BE_StatementImport_Begin(book.get(), &begun);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to import context (%d)\n", rv);
      return engineCodeStatus(rv);
    }
    be::StatementImportPtr import(begun);
    PartsImport run(book.get(), import.get(), bankCode, accountNumber);
    rv = ZV_Banking_ImportFromFileInParts(banking, importerName, profileName, profileFile, inFile, importPart, &run);
    if (run.failure < 0) {
      fprintf(stderr, "ERROR: Unable to import context (%d)\n", run.failure);
      return engineCodeStatus(run.failure);
    }
    if (rv < 0) {
      VELK_LOG_ERROR(nullptr, "Error importing file (%d)", rv);
      return 4;
    }
    if (reportUnmatchedAccounts(run)) return kStatusNoAccountMatches;
    int stored = 0;
    rv = BE_StatementImport_Finish(import.get(), &stored);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to import context (%d)\n", rv);
      return engineCodeStatus(rv);
    }
    const bool wroteAnything =
        stored > 0 || STV_DB_NewestOwnSession(BE_Book_GetDataBase(book.get())) != sessionBefore;
    const bool elsewhere = reportImportElsewhere(book.get(), run.matched, wroteAnything);
    rv = book.close();
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to close book (%d)\n", rv);
      return engineCodeStatus(rv);
    }
    return elsewhere ? kStatusImportingElsewhere : 0;
  });
}

int BRM_ExportStm(int tableType, ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kExportTable, status);
  if (!local) return status;
  const char *exporterName = optionText(local, "exporterName", "csv");
  const char *profileName = optionText(local, "profileName", "default");
  const char *profileFile = optionText(local, "profileFile");
  const char *query = optionText(local, "queryString");
  const char *dbUrl = optionText(local, "dbUrl");
  const char *outFile = optionText(local, "outFile");

  // Exporting only reads, so a book on read-only storage can be listed too.
  return runOnBook(banking, dbUrl, true, [&](BE_BOOK *book) {
    if (outFile && outputFileRefused(book, outFile)) return kStatusOutputFailed;
    // The query is the user's: one that does not compile is an error of the command line. It
    // is tried first, as a statement that cannot be read fails the export with the same code.
    int rv = query ? queryRuns(book, tableType, query) : 0;
    if (rv == VELK_ERROR_BAD_DATA) {
      fprintf(stderr, "ERROR: Invalid query \"%s\" (%d)\n", query, rv);
      return 1;
    }
    zv::ContextPtr context(ZV_ImExporterContext_new());
    if (rv == 0) rv = BE_StatementExport_ExportContext(book, context.get(), tableType, query);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to export context (%d)\n", rv);
      return engineCodeStatus(rv);
    }
    rv = ZV_Banking_ExportToFileLoadProfile(banking, exporterName, context.get(), outFile, profileName, profileFile);
    if (rv < 0) {
      VELK_LOG_ERROR(nullptr, "Error exporting data (%d)", rv);
      return 4;
    }
    return 0;
  });
}

int BRM_DbListTrans(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  return BRM_ExportStm(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, banking, args, argc, argv);
}

int BRM_DbListTransfers(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  return BRM_ExportStm(BE_BOOK_TABLE_TYPE_BANKTRANSFER, banking, args, argc, argv);
}

int BRM_DbRecon(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbUrlTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");

  return runOnBook(banking, dbUrl, false, [](BE_BOOK *book) {
    // The reconciliation writes each reconciled transfer or group in an edit of its own.
    int rv = BE_ReconTransfers_ReconTransfers(book, 1);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to reconcile transfers (%d)\n", rv);
      return engineCodeStatus(rv);
    }
    return 0;
  });
}
