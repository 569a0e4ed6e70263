// Report commands: dbhtmlsplitreport.
#include <cstdio>
#include <strings.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/exchange/report/br_report.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/syncio.h>

#include "book_session.h"
#include "commands.h"
#include "options.h"
#include "report_options.h"

using namespace brindorcli;

namespace {

// Builds an HTML report of a book's splits and sends it to a file or to standard output. The
// options are parsed into one group, then turned into a date range and a flag word before the book
// is opened, so a bad date or account type ends the command with status 1. The report itself runs
// in a callback given to runOnBook, which picks the output stream, has the engine write to it and
// commits a named file last. The date readers sit in the shared namespace, apart from the
// command's private helpers.
const VELK_ARGS kHtmlSplitReportTable[] = {
    kDbUrlRow,
    textOption("fromDate", 0, nullptr, "fromdate",
               "Specify the first date for which transactions are wanted (YYYYMMDD)"),
    textOption("toDate", 0, nullptr, "todate", "Specify the last date for which splits are wanted (YYYYMMDD)"),
    textOption("account", 0, "a", "account", "Specify the account for which splits are wanted"),
    textOption("commodity", 0, "c", "commodity", "Specify the commodity for which splits are wanted"),
    textOption("output", 0, "o", "output", "Specify the output file"),
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "accountType", 0, 99, "t", "atype",
     "Specify the account types which should be listed in the report",
     "Specify the account types which should be listed in the report"},
    {0, VELK_ARGS_TYPE_INT, "sumParents", 0, 1, "p", "sumparents", "Sum up categories into parent categories",
     "Sum up categories into parent categories"},
    kHelpRow,
};

// The report's flags from the options → 0 after telling the user of an account type it does
// not know.
uint32_t splitReportFlags(VELK_DB_NODE *local) {
  // Words accepted by the account type option, compared without regard to case; each stands for
  // one flag.
  static const struct {
    const char *word;
    uint32_t flag;
  } kGroups[] = {{"assets", BR_REPORT_SPLIT_ASSETS},   {"liabilities", BR_REPORT_SPLIT_LIABILITIES},
                 {"income", BR_REPORT_SPLIT_INCOME},   {"expense", BR_REPORT_SPLIT_EXPENSE},
                 {"equity", BR_REPORT_SPLIT_EQUITY}};
  uint32_t flags = 0;
  const char *first = VELK_DB_GetCharValue(local, "accountType", 0, nullptr);
  if (first && *first) {
    // The bound matches the 99 values the option row admits; the first index without a value ends
    // the loop sooner. Types add up: "assets" and "Income" give BR_REPORT_SPLIT_ASSETS |
    // BR_REPORT_SPLIT_INCOME, and a repeated type changes nothing.
    for (int i = 0; i < 99; i++) {
      const char *word = VELK_DB_GetCharValue(local, "accountType", i, nullptr);
      if (word == nullptr)
        break;
      uint32_t flag = 0;
      for (const auto &g : kGroups)
        if (strcasecmp(word, g.word) == 0)
          flag = g.flag;
      if (flag == 0) {
        fprintf(stderr, "ERROR: Unknown account type \"%s\" (assets, liabilities, income, expense or equity)\n", word);
        return 0;
      }
      flags |= flag;
    }
  } else {
    // No type, or an empty first one, selects every group, which keeps 0 free to mean failure.
    flags = BR_REPORT_SPLIT_ALL;
  }
  if (VELK_DB_GetIntValue(local, "sumParents", 0, 0))
    flags |= BR_REPORT_SPLIT_SUMPARENTS;
  return flags;
}

}  // namespace

namespace brindorcli {

// A missing or empty option counts as success and leaves out untouched, so a null date means that
// side of the range is open.
bool readDateOption(VELK_DB_NODE *local, const char *name, velk::DatePtr *out) {
  const char *text = optionText(local, name);
  if (text == nullptr || *text == 0)
    return true;
  out->reset(VELK_Date_fromString(text));
  if (*out)
    return true;
  // The message names the option as typed, told apart by the first letter of name, so this works
  // for "fromDate" and "toDate" only.
  VELK_LOG_ERROR(nullptr, "Invalid %s value \"%s\" (YYYYMMDD, a day of the calendar)",
                 name[0] == 'f' ? "fromdate" : "todate", text);
  return false;
}

bool readDateRange(VELK_DB_NODE *local, velk::DatePtr *fromDate, velk::DatePtr *toDate) {
  if (!readDateOption(local, "fromDate", fromDate) || !readDateOption(local, "toDate", toDate))
    return false;
  // Order matters only when both ends are given. Equal dates pass: 20240301 to 20240301 is a range
  // of one day.
  if (*fromDate && *toDate && VELK_Date_Compare(fromDate->get(), toDate->get()) > 0) {
    fprintf(stderr, "ERROR: The first date \"%s\" lies after the last date \"%s\"\n", optionText(local, "fromDate"),
            optionText(local, "toDate"));
    return false;
  }
  return true;
}

}  // namespace brindorcli

int BRM_DbHtmlSplitReport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kHtmlSplitReportTable, status);
  if (!local) return status;
  velk::DatePtr fromDate, toDate;
  if (!readDateRange(local, &fromDate, &toDate))
    return 1;
  const char *dbUrl = optionText(local, "dbUrl");
  const char *account = optionText(local, "account");
  // Without the option the report gets "EUR", while a missing account is passed on as null.
  const char *commodity = optionText(local, "commodity", "EUR");
  const char *output = optionText(local, "output");
  const uint32_t flags = splitReportFlags(local);
  if (flags == 0)
    return 1;

  return runOnBook(banking, dbUrl, true, [&](BE_BOOK *book) {
    int rv = 0;
    // A file is written under a temporary name and appears only when the report is whole.
    std::unique_ptr<br_report::OutFile> file;
    // Both holders live outside the branches because stream only borrows from one of them and must
    // stay valid through the build.
    velk::SyncIoPtr stdoutStream;
    VELK_SYNCIO *stream = nullptr;
    if (output && *output) {
      // Asked before the file is opened, so a refused path gets no output started.
      if (outputFileRefused(book, output)) return kStatusOutputFailed;
      file = std::make_unique<br_report::OutFile>(output);
      rv = file->open();
      if (rv < 0) {
        fprintf(stderr, "ERROR: Unable to open output file \"%s\" (%d)\n", output, rv);
        return kStatusOutputFailed;
      }
      stream = file->stream();
    } else {
      stdoutStream.reset(VELK_SyncIo_File_fromStdout());
      stream = stdoutStream.get();
      rv = VELK_SyncIo_Connect(stream);
      if (rv < 0) {
        fprintf(stderr, "ERROR: Unable to write to standard output (%d)\n", rv);
        return kStatusOutputFailed;
      }
    }
    // The report reads the splits before it writes anything.
    rv = BR_Report_BuildHtmlSplitReportFromBook(book, nullptr, fromDate.get(), toDate.get(), account,
                                                commodity, flags, stream);
    if (rv < 0) {
      fprintf(stderr, "ERROR: Unable to build the report (%d)\n", rv);
      // A report that could not be written out is an output failure, as for every listing.
      return rv == VELK_ERROR_IO ? kStatusOutputFailed : engineCodeStatus(rv);
    }
    if (file) {
      // Runs only after a successful build; the earlier error returns drop the file uncommitted.
      // Standard output has no such step.
      rv = file->commit();
      if (rv < 0) {
        fprintf(stderr, "ERROR: Unable to write output file \"%s\" (%d)\n", output, rv);
        return kStatusOutputFailed;
      }
    }
    return 0;
  });
}
