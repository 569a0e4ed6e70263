// Graph report commands: dbgraphreport (an income and an expense line) and dbgraphreport2
// (one account pattern with a chosen sum), each drawn by month into a PNG file.
#include <strings.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/exchange/report/br_report_outfile.h>
#include <graphics/br_graphics_cairo.h>
#include <graphs/br_graph.h>
#include <report2/be_book_report2.h>
#include <report2/br_report2.h>
#include <report2/br_report2_periods.h>
#include <report2/br_report2_settings_graph.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/text.h>

#include "book_session.h"
#include "commands.h"
#include "options.h"
#include "report_options.h"

using namespace brindorcli;

namespace {


constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 800;
// Larger pictures are refused: their memory would be taken at once.
constexpr int kMaxSize = 10000;
// The amounts the graph commands draw.
constexpr const char *kCurrency = "EUR";

// The first eight rows of both graph tables. The help row keeps "-h"; the height has only
// its long form.
#define GRAPH_COMMON_ROWS                                                                             \
  kDbUrlRow, textOption("outFile", 1, "o", "outfile", "Specify the output file (a PNG image)"),      \
      {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_INT, "graphWidth", 0, 1, "w", "graphWidth",       \
       "Specify the graph width", "Specify the graph width"},                                        \
      {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_INT, "graphHeight", 0, 1, nullptr, "graphHeight", \
       "Specify the graph height", "Specify the graph height"},                                      \
      textOption("title", 0, "t", "title", "Specify the title for the graph"),                       \
      textOption("subTitle", 0, "st", "subtitle", "Specify the subtitle for the graph"),             \
      textOption("fromDate", 0, nullptr, "fromdate",                                                 \
                 "Specify the first date for which transactions are wanted (YYYYMMDD)"),             \
      textOption("toDate", 0, nullptr, "todate", "Specify the last date for which splits are wanted (YYYYMMDD)")

const VELK_ARGS kAccumulateRow = {0, VELK_ARGS_TYPE_INT, "accumulate", 0, 1, nullptr, "accumulate",
                                  "Accumulate data", "Accumulate data"};

const VELK_ARGS kGraphReportTable[] = {
    GRAPH_COMMON_ROWS,
    textOption("iAccount", 0, "ia", "iaccount",
               "Specify the income accounts for which splits are wanted (see --account of dbgraphreport2)"),
    textOption("eAccount", 0, "ea", "eaccount",
               "Specify the expense accounts for which splits are wanted (see --account of dbgraphreport2)"),
    kAccumulateRow,
    kHelpRow,
};

const VELK_ARGS kGraphReport2Table[] = {
    GRAPH_COMMON_ROWS,
    textOption("account", 0, "a", "account",
               "Specify the accounts for which splits are wanted, each with what lies below it: a path "
               "(Expenses/Car) or a name (Car), * and ? as wildcards, case ignored"),
    kAccumulateRow,
    {VELK_ARGS_FLAGS_HAS_ARGUMENT, VELK_ARGS_TYPE_CHAR, "sumType", 0, 1, "s", "sumtype", "Specify the sum type",
     "Specify the sum type (total, pos, neg)"},
    kHelpRow,
};

// One monthly line of a graph command.
struct Line {
  const char *accountPattern;  // nullptr: every account
  uint32_t flags;              // graph-line flags: sum type, reverse sign, accumulate
  int level;
  uint32_t colour;
  std::string label;           // what the legend names the line by
};

// Line colours dark enough to read on the plot's light yellow.
constexpr uint32_t kIncomeColour = 0x00802000u;   // dark green
constexpr uint32_t kExpenseColour = 0xC0000000u;  // dark red

// What both graph commands share, read from their options.
struct GraphJob {
  const char *dbUrl = nullptr;
  const char *outFile = nullptr;
  const char *title = nullptr;
  const char *subTitle = nullptr;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  velk::DatePtr fromDate, toDate;
  bool accumulate = false;
};

// Reads the common options → 0, or the exit status after telling the user.
int readJob(VELK_DB_NODE *local, GraphJob *job) {
  if (!readDateRange(local, &job->fromDate, &job->toDate))
    return 1;
  job->dbUrl = optionText(local, "dbUrl");
  job->outFile = optionText(local, "outFile");
  job->title = optionText(local, "title");
  job->subTitle = optionText(local, "subTitle");
  job->width = VELK_DB_GetIntValue(local, "graphWidth", 0, kDefaultWidth);
  job->height = VELK_DB_GetIntValue(local, "graphHeight", 0, kDefaultHeight);
  job->accumulate = VELK_DB_GetIntValue(local, "accumulate", 0, 0) != 0;
  if (job->width < 1 || job->width > kMaxSize || job->height < 1 || job->height > kMaxSize) {
    fprintf(stderr, "ERROR: Invalid graph size %d x %d (1 to %d pixels each)\n", job->width, job->height, kMaxSize);
    return 1;
  }
  // The graph draws UTF-8 text: a title in another encoding is refused before any work.
  for (const auto &[option, text] : {std::pair{"title", job->title}, std::pair{"subtitle", job->subTitle}}) {
    velk::BufferPtr converted = velk::newBuffer(64);
    if (text && VELK_Text_ToUtf8(nullptr, text, static_cast<uint32_t>(strlen(text)), 0, converted.get()) < 0) {
      fprintf(stderr, "ERROR: The %s is not UTF-8 text; give it in UTF-8\n", option);
      return 1;
    }
  }
  return 0;
}

// The look of the graphs: eight pens and four fonts in a configuration group.
velk::DbNodePtr graphLook() {
  velk::DbNodePtr config(VELK_DB_Group_new("config"));
  static const struct {
    const char *group;
    uint32_t colour;
    int dashType;
  } kPens[] = {{"penTitle", 0x00000000u, 0},      {"penSubTitle", 0xFF000000u, 0},
               {"penAxisLabel", 0xFF000000u, 0},  {"penAxis", 0x0000FF00u, 0},
               {"penGraph", 0x00FF0000u, 0},      {"penGraphBackground", 0xFFEC5B00u, 0},
               {"penGrid", 0xC0C0C000u, 1},       {"penBackground", 0xFFFFFF00u, 0}};
  for (const auto &p : kPens) {
    VELK_DB_NODE *g = VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, p.group);
    VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "frontColour", static_cast<int>(p.colour));
    VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "lineWidth", 1);
    VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "dashType", p.dashType);
  }
  static const struct {
    const char *group;
    int size;
    const char *slant;
    const char *weight;
  } kFonts[] = {{"fontTitle", 20, "none", "bold"},
                {"fontSubTitle", 16, "italic", "none"},
                {"fontAxisLabel", 12, "none", "none"},
                {"fontTickLabel", 9, "none", "none"}};
  for (const auto &f : kFonts) {
    VELK_DB_NODE *g = VELK_DB_GetGroup(config.get(), VELK_DB_FLAGS_OVERWRITE_GROUPS, f.group);
    VELK_DB_SetIntValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "fontSize", f.size);
    VELK_DB_SetCharValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "fontSlant", f.slant);
    VELK_DB_SetCharValue(g, VELK_DB_FLAGS_OVERWRITE_VARS, "fontWeight", f.weight);
  }
  VELK_DB_SetCharValue(config.get(), VELK_DB_FLAGS_OVERWRITE_VARS, "flags", "grid");
  return config;
}

// Adds the monthly lines of the book's splits to the data set, every line from one read of the
// splits, each split added straight to its month's sums → 0 or a negative code.
int addLines(BE_BOOK *book, const GraphJob &job, const std::vector<Line> &lines, BR_GRAPH_DATASET *ds) {
  std::vector<br::Report2PeriodSumsPtr> sums;
  std::vector<BR_REPORT2_PERIODSUMS *> targets;
  std::vector<const char *> patterns;
  for (const Line &line : lines) {
    sums.emplace_back(BR_Report2_PeriodSums_new(BR_Report2_DateUnits_Months));
    targets.push_back(sums.back().get());
    patterns.push_back(line.accountPattern);
  }
  int rv = BE_Book_Report2_SumMatchingSplits(book, targets.data(), patterns.data(), targets.size(), job.fromDate.get(),
                                             job.toDate.get(), kCurrency);
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error reading splits (%d)", rv);
    return rv;
  }
  for (size_t i = 0; i < lines.size(); i++) {
    const Line &line = lines[i];
    BR_Report2_PeriodSums_AddToDataSet(targets[i], ds, line.flags, line.label.c_str(), line.level, 1, 0, line.colour, 2,
                                       0);
  }
  return 0;
}

// The path pattern that takes the accounts the user named with pattern, each with what lies
// below it. A text without wildcards names one account as the account pickers read it (its
// path, a name only one account has, or the beginning of one path: BE_Account_Tree_FindByText)
// and becomes that account's path. A pattern with "*" or "?" is taken when an account's path
// matches it ("Expenses/Car*"), else, without "/", as a name at any level ("C?r" as "*/C?r");
// case ignored. → false after telling the user when no account fits.
bool resolveAccountPattern(const BE_ACCOUNT_TREE *tree, const std::string &pattern, std::string &resolved) {
  velk::BufferPtr path = velk::newBuffer(128);
  if (pattern.find_first_of("*?") == std::string::npos) {
    if (const BE_ACCOUNT *account = BE_Account_Tree_FindByText(tree, pattern.c_str())) {
      BE_Account_PathToBuffer(account, path.get());
      resolved.assign(VELK_Buffer_GetStart(path.get()), VELK_Buffer_GetUsedBytes(path.get()));
      return true;
    }
    fprintf(stderr,
            "ERROR: No account matches \"%s\", or several do (give a path such as Expenses/Car or a name only one "
            "account has)\n",
            pattern.c_str());
    return false;
  }
  std::vector<std::string> candidates = {pattern};
  if (pattern.find('/') == std::string::npos) candidates.push_back("*/" + pattern);
  for (const std::string &candidate : candidates) {
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree); a; a = BE_Account_Tree_GetBelow(a)) {
      VELK_Buffer_Reset(path.get());
      BE_Account_PathToBuffer(a, path.get());
      if (VELK_Text_ComparePattern(VELK_Buffer_GetStart(path.get()), candidate.c_str(), 0) != -1) {
        resolved = candidate;
        return true;
      }
    }
  }
  fprintf(stderr, "ERROR: No account matches \"%s\" (give a path such as Expenses/Car or a name such as Car)\n",
          pattern.c_str());
  return false;
}

// The lines with their account patterns resolved (kept in patterns) → false after telling
// the user of a pattern no account matches, or that the accounts cannot be read.
bool resolveLines(BE_BOOK *book, std::vector<Line> &lines, std::vector<std::string> &patterns) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  if (int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()); rv < 0) {
    fprintf(stderr, "ERROR: Unable to read the accounts (%d)\n", rv);
    return false;
  }
  patterns.reserve(lines.size());
  for (Line &line : lines) {
    if (!line.accountPattern) continue;
    patterns.emplace_back();
    if (!resolveAccountPattern(tree.get(), line.accountPattern, patterns.back())) return false;
    line.accountPattern = patterns.back().c_str();
  }
  return true;
}

// Draws the lines into the output file, which appears only when the picture is whole → the
// exit status.
int drawGraph(BE_BOOK *book, const GraphJob &job, std::vector<Line> lines) {
  if (outputFileRefused(book, job.outFile)) return kStatusOutputFailed;
  std::vector<std::string> patterns;
  if (!resolveLines(book, lines, patterns)) return 1;
  br_report::OutFile file(job.outFile);
  int rv = file.create();
  br::GraphicsPtr graphics(rv < 0 ? nullptr : BR_GraphicsCairo_Png_new(file.path().c_str(), job.width, job.height));
  if (!graphics) {
    VELK_LOG_ERROR(nullptr, "Could not create graphics context");
    fprintf(stderr, "ERROR: Could not create graphics context for \"%s\" (%d)\n", job.outFile, rv);
    return 2;
  }
  br::GraphDataSetPtr ds(BR_Graph_DataSet_new());
  BR_Graph_DataSet_SetTitle(ds.get(), job.title);
  BR_Graph_DataSet_SetSubTitle(ds.get(), job.subTitle);
  BR_Graph_DataSet_SetDataTypeX(ds.get(), BR_Graph_DataSet_DataType_Date);
  BR_Graph_DataSet_SetLabelX(ds.get(), "Date");
  BR_Graph_DataSet_SetDataTypeY(ds.get(), BR_Graph_DataSet_DataType_Double);
  BR_Graph_DataSet_SetLabelY(ds.get(), kCurrency);
  BR_Graph_DataSet_SetPrecisionY(ds.get(), 2);
  if (addLines(book, job, lines, ds.get()) < 0)
    return 4;
  BR_Report2_SetTimeAxesForSpan(ds.get(), BR_Report2_DateUnits_Months, job.fromDate.get(), job.toDate.get());

  velk::DbNodePtr look = graphLook();
  BR_Graphics_Attach(graphics.get());
  br::GraphPtr graph(BR_Graph_new(ds.get(), graphics.get(), job.width, job.height));
  rv = BR_Graph_Init_fromDb(graph.get(), look.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on BR_Graph_Init_fromDb(): %d", rv);
    return 2;
  }
  rv = BR_Graph_Draw(graph.get());
  if (rv < 0) {
    VELK_LOG_ERROR(nullptr, "Error on BR_Graph_Draw(): %d", rv);
    BR_Graph_Fini(graph.get());
    return 2;
  }
  BR_Graph_Fini(graph.get());
  graph.reset();
  rv = BR_Graphics_Finish(graphics.get());
  if (rv >= 0)
    rv = file.commit();
  if (rv < 0) {
    fprintf(stderr, "ERROR: Unable to write output file \"%s\" (%d)\n", job.outFile, rv);
    return 2;
  }
  return 0;
}

// Builds with AddressSanitizer check for leaks at the end, where the font caches that cairo and
// fontconfig keep for the whole process would count.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReleaseFontCaches = true;
#elif defined(__has_feature)
constexpr bool kReleaseFontCaches = __has_feature(address_sanitizer);
#else
constexpr bool kReleaseFontCaches = false;
#endif

// Runs the drawing on the book. The font caches go with the process (nothing draws after a graph
// command): releasing them one by one took as long as reading the fonts' configuration, except
// where leaks are checked.
int drawOnBook(ZV_BANKING *banking, const GraphJob &job, const std::vector<Line> &lines) {
  int status = runOnBook(banking, job.dbUrl, true, [&](BE_BOOK *book) { return drawGraph(book, job, lines); });
  if (kReleaseFontCaches) {
    cairo_debug_reset_static_data();
    FcFini();
  }
  return status;
}

// The sum flag of a sum type word → 0 after telling the user of a word it does not know.
uint32_t sumTypeFlags(const char *word) {
  if (strcasecmp(word, "total") == 0)
    return BR_REPORT2_FLAGS_SUM_TOTAL;
  if (strcasecmp(word, "pos") == 0)
    return BR_REPORT2_FLAGS_SUM_POSITIVE;
  if (strcasecmp(word, "neg") == 0)
    return BR_REPORT2_FLAGS_SUM_NEGATIVE;
  fprintf(stderr, "ERROR: Unknown sum type \"%s\" (total, pos or neg)\n", word);
  return 0;
}

}  // namespace

int BRM_DbGraphReport(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kGraphReportTable, status);
  if (!local) return status;
  GraphJob job;
  if ((status = readJob(local, &job)) != 0) return status;
  const uint32_t flags = job.accumulate ? BR_REPORT2_FLAGS_ACCUMULATE : 0;
  std::vector<Line> lines;
  if (const char *income = optionText(local, "iAccount"))
    lines.push_back({income, flags | BR_REPORT2_FLAGS_SUM_TOTAL, 1, kIncomeColour, std::string("Income: ") + income});
  if (const char *expense = optionText(local, "eAccount"))
    lines.push_back(
        {expense, flags | BR_REPORT2_FLAGS_SUM_TOTAL, 2, kExpenseColour, std::string("Expenses: ") + expense});
  return drawOnBook(banking, job, lines);
}

int BRM_DbGraphReport2(ZV_BANKING *banking, VELK_DB_NODE *args, int argc, char **argv) {
  int status = 0;
  VELK_DB_NODE *local = parseCommandArgs(args, argc, argv, kGraphReport2Table, status);
  if (!local) return status;
  GraphJob job;
  if ((status = readJob(local, &job)) != 0) return status;
  const uint32_t sum = sumTypeFlags(optionText(local, "sumType", "total"));
  if (sum == 0)
    return 1;
  const uint32_t flags = sum | (job.accumulate ? BR_REPORT2_FLAGS_ACCUMULATE : 0);
  const char *account = optionText(local, "account");
  std::vector<Line> lines = {{account, flags, 1, kIncomeColour, account ? account : "All accounts"}};
  return drawOnBook(banking, job, lines);
}
