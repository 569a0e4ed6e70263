// Book commands: dbinit, check, toxml and fromxml.
#include <cstdio>
#include <string>

#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <velkano/holders.h>
#include "banking_session.h"
#include "book_open.h"
#include "book_session.h"
#include "commands.h"
#include "options.h"

using namespace brindorcli;

namespace {

// Exit status of a check that found faults in the book.
constexpr int kStatusCheckFailed = 5;

const VELK_ARGS kToXmlTable[] = {
    kDbUrlRow,
    textOption("outFile", 1, "o", "outfile", "Specify the file to write the XML data to"),
    kHelpRow,
};

const VELK_ARGS kFromXmlTable[] = {
    kDbUrlRow,
    textOption("inFile", 1, "i", "infile", "Specify the file to read the XML data from"),
    kHelpRow,
};

// → 1 when any table of the book holds an object, 0 when all are empty, negative when a
// table cannot be searched.
int bookHoldsRecords(BE_BOOK *book) {
  const int *types = BE_Book_GetTableIdList(book);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++) {
    if (BE_Book_GetTableId(book, types[i]) == 0) continue;
    uint32_t id = 0;
    int rv = BE_Book_GetFirstDbIdForQuery(book, types[i], nullptr, &id);
    if (rv == 0) return 1;
    if (rv != VELK_ERROR_NOT_FOUND) return rv;
  }
  return 0;
}

// What the dump's writer checks of each object as it writes it.
struct DumpChecks {
  be::IdChecksPtr ids;
  stv::ObjectChecksPtr objects;
  be::RecordChecksPtr records;
};

// The database's own check, then what the book's records hold and promise each other:
// numbers their members can hold, balances that are the sums of their splits, records that
// exist where others refer to them, balanced transactions, id counters ahead of their
// tables, account trees without loops and splits of a transaction; the findings go to
// report → 0 when sound, kStatusCheckFailed when faults were found (a damaged book must not
// look sound to a script), 4 when the book cannot be checked. ofDump: the book's dump was
// just written in the same read, which refused what the check of integer ranges finds and
// handed every object to these checks.
int checkBook(BE_BOOK *book, VELK_BUFFER *report, const DumpChecks *ofDump = nullptr) {
  STV_DB *db = BE_Book_GetDataBase(book);
  int rv = ofDump ? STV_DB_CheckAfterRead(db, ofDump->objects.get(), report) : STV_DB_Check(db, report);
  const bool faultsFound = rv == VELK_ERROR_BAD_DATA;
  if (rv < 0 && !faultsFound) {
    VELK_LOG_ERROR(kEngineLogDomain, "Error on database check (%d)", rv);
    return 4;
  }
  const int differences = ofDump ? BE_Book_CheckRecordsOfDump(book, ofDump->ids.get(), ofDump->records.get(), report)
                                 : BE_Book_CheckRecords(book, report);
  BE_Book_DescribeOlderLayout(book, report);
  if (!faultsFound && differences == 0) return 0;
  return faultsFound || differences > 0 ? kStatusCheckFailed : 4;
}

// The first fault a check report names, without its "ERROR: " mark.
std::string firstFault(const char *report) {
  const std::string text = report ? report : "";
  const size_t at = text.find("ERROR: ");
  if (at == std::string::npos) return text.substr(0, text.find('\n'));
  const std::string fault = text.substr(at + 7);
  return fault.substr(0, fault.find('\n'));
}

}  // namespace

int BRM_DbInit(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbUrlTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");

  return runWithBanking(banking, [&] {
    int rv = BRM_create_book(banking, dbUrl);
    if (rv != 0) {
      fprintf(stderr, "ERROR: Could not create book (%d)\n", rv);
      return 4;
    }
    return 0;
  });
}

int BRM_Check(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kDbUrlTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");

  // The check only reads: a book on read-only storage can be checked too. The report is
  // the command's output: it goes to standard output, whose failure fails the command.
  return runOnBook(banking, dbUrl, true, [](BE_BOOK *book) {
    velk::BufferPtr report = velk::newBuffer(256);
    const int status = checkBook(book, report.get());
    if (status == 0) {
      printf("OK: %s\n", VELK_Buffer_GetStart(report.get()));
      return 0;
    }
    VELK_LOG_ERROR(kEngineLogDomain, "Error on database check");
    printf("ERROR: %s\n", VELK_Buffer_GetStart(report.get()));
    return status;
  });
}

int BRM_ToXml(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kToXmlTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");
  const char *outFile = optionText(local, "outFile");

  // The read-only opening leaves the tables open, as the writer expects with 0.
  return runOnBook(banking, dbUrl, true, [&](BE_BOOK *book) {
    if (outputFileRefused(book, outFile)) return kStatusOutputFailed;
    // The dump and the check read one state of the book, also while another program edits it:
    // what the writer refused as it wrote is not read again.
    STV_DB *db = BE_Book_GetDataBase(book);
    if (STV_DB_BeginRead(db) < 0) {
      VELK_LOG_ERROR(nullptr, "Error reading the book for the dump");
      return 4;
    }
    const velk::Owned<STV_DB, STV_DB_EndRead> readHeld(db);
    const DumpChecks checks{be::IdChecksPtr(BE_Book_IdChecks_new(book)),
                            stv::ObjectChecksPtr(STV_DB_ObjectChecks_new(db)),
                            be::RecordChecksPtr(BE_Book_RecordChecks_new(book))};
    int rv = checks.objects ? BE_Book_WriteXmlChecking(book, outFile, 0, checks.ids.get(), checks.objects.get(),
                                                       checks.records.get())
                            : VELK_ERROR_GENERIC;
    if (rv < 0) {
      VELK_LOG_ERROR(nullptr, "Error exporting data to \"%s\" (%d)", outFile, rv);
      return 4;
    }
    // The dump holds what the older layout reads (empty where it lacks fields or tables).
    velk::BufferPtr layout = velk::newBuffer(256);
    if (BE_Book_DescribeOlderLayout(book, layout.get()) > 0) fputs(VELK_Buffer_GetStart(layout.get()), stderr);
    // A copy is always made; a dump of a damaged book is still no backup that restores.
    velk::BufferPtr report = velk::newBuffer(256);
    const int status = checkBook(book, report.get(), &checks);
    if (status != 0)
      fprintf(stderr,
              "ERROR: The dump \"%s\" was written, but the book has faults that \"fromxml\" refuses; "
              "\"check\" names them all. The first: %s\n",
              outFile, firstFault(VELK_Buffer_GetStart(report.get())).c_str());
    return status;
  });
}

int BRM_FromXml(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kFromXmlTable, status);
  if (!local) return status;
  const char *dbUrl = optionText(local, "dbUrl");
  const char *inFile = optionText(local, "inFile");

  return runOnBook(banking, dbUrl, false, [&](BE_BOOK *book) {
    be::EditGuard edit(book, 1);
    int rv = edit.begin();
    if (rv < 0) {
      VELK_LOG_ERROR(kEngineLogDomain, "Error entering EditMode (%d)", rv);
      return 4;
    }
    // A dump restores a whole book; added to existing records it would mix two books
    // and clash with their ids. The book is found empty inside the edit, under its write
    // lock: a second restore started at the same time waits and then finds the first one's
    // records.
    rv = bookHoldsRecords(book);
    if (rv != 0) {
      if (rv > 0)
        fprintf(stderr,
                "ERROR: The book already holds data; fromxml reads a dump only into a new, "
                "empty book (create one with dbinit).\n");
      else
        VELK_LOG_ERROR(nullptr, "Error reading book (%d)", rv);
      return 4;
    }
    // Every table of the book is open (missing ones were created when it was opened), so
    // the reader uses them as they are.
    rv = BE_Book_ReadXml(book, inFile, 0);
    if (rv >= 0) rv = BE_Book_CheckRestore(book);
    if (rv < 0) {
      VELK_LOG_ERROR(nullptr, "Error importing data (%d) from \"%s\"", rv, inFile);
      return 4;
    }
    rv = edit.finish();
    if (rv < 0) {
      VELK_LOG_ERROR(kEngineLogDomain, "Error leaving EditMode (%d)", rv);
      return 4;
    }
    return 0;
  });
}
