/*
 * Runs the command-line tool as a child process for the tests and looks into the books it leaves
 * behind. Table-driven steps have their placeholders expanded, go through one shared launch that
 * also scans standard error for sanitizer reports, and are then compared with what the step
 * expects. Book contents are read in the test process itself: the engine is started, the book is
 * opened read-only with one table, and records become text lines or a count. The engine must
 * outlive each book handle, so it is declared first wherever both are used. One helper bypasses
 * the engine and edits the SQLite file directly to produce damaged books.
 */
#include "clirun.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <strovia/sharing.h>
#include <strovia/strovia.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>

namespace clitest {

// Both variables are built from dir_, which works because the class declares dir_ before them;
// members are initialised in declaration order and destroyed in reverse, so the folder outlives
// both settings.
CliHome::CliHome()
    : brindorHome_("BRINDOR_HOME", dir_.path().c_str()),
      zentavoHome_("ZENTAVO_HOME", dir_.file("zentavo").c_str()) {}

RunResult cli(const std::vector<std::string> &args, const std::string &input, const char *outPath) {
  std::vector<std::string> argv{testsupport::binPath("brindor-cli")};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult r = testsupport::run(argv, input, outPath);
  // The sanitizers' exit status can equal an expected one (1): their report is looked for
  // as well, so that a leak on any path of the tool fails the test.
  for (const char *report : {"Sanitizer", "runtime error:"})
    EXPECT_EQ(std::string::npos, r.err.find(report)) << r.err;
  return r;
}

// Only standard input and standard error are redirected in the child. Standard output is inherited
// from the test, which is why out stays empty.
RunResult cliOnTerminal(const std::vector<std::string> &args) {
  RunResult r;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  // The terminal side can be opened only after grantpt and unlockpt have succeeded on the master.
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
  int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  int errPipe[2];
  if (terminal < 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "no terminal";
    return r;
  }
  // The argument array is completed before the fork, so the child has nothing to allocate before
  // execv. cargv points into the strings of argv, which must not change from here on.
  std::vector<std::string> argv{testsupport::binPath("brindor-cli")};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char *> cargv;
  for (std::string &a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    dup2(terminal, STDIN_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execv(cargv[0], cargv.data());
    // Reached only if execv fails. _exit keeps the copied process from running the test program's
    // exit handlers or flushing its buffers a second time.
    _exit(127);
  }
  // The parent must give up its own write end, or the read loop below would never see end of file.
  close(errPipe[1]);
  close(terminal);
  char chunk[512];
  // Standard error is drained before waitpid: a child that fills the pipe blocks until someone
  // reads, and waiting first would then hang both.
  for (ssize_t n; (n = read(errPipe[0], chunk, sizeof(chunk))) > 0;) r.err.append(chunk, size_t(n));
  close(errPipe[0]);
  int status = 0;
  EXPECT_EQ(child, waitpid(child, &status, 0));
  // The master stays open until the child has ended, since closing it earlier would hang up the
  // child's terminal.
  close(master);
  // A death by signal maps to 128 plus its number, as shells do: signal 11 gives 139.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::vector<std::string> expand(const CliHome &home, const std::vector<std::string> &args) {
  const std::pair<std::string, std::string> placeholders[] = {
      {"{home}", home.path()}, {"{data}", testsupport::dataPath("brindor-cli")}};
  std::vector<std::string> result;
  for (std::string arg : args) {
    for (const auto &[name, value] : placeholders)
      for (size_t at; (at = arg.find(name)) != std::string::npos;) arg.replace(at, name.size(), value);
    result.push_back(arg);
  }
  return result;
}

namespace {

std::string describe(const std::vector<std::string> &args) {
  std::string text = "brindor-cli";
  for (const std::string &arg : args) text += " " + arg;
  return text;
}

// The engine started for a look into a book, stopped again afterwards.
class Engine {
public:
  Engine() {
    EXPECT_EQ(0, STV_Init());
    EXPECT_EQ(0, BE_Init(nullptr));
  }
  ~Engine() {
    BE_Fini();
    STV_Fini();
  }
  Engine(const Engine &) = delete;
  Engine &operator=(const Engine &) = delete;
};

// Freeing an open book closes it.
using ReadOnlyBook = be::BookPtr;

// The book opened read-only with the one table open, or nullptr after a test failure.
ReadOnlyBook openTable(const std::string &bookUrl, int tableType) {
  STV_DB *database = nullptr;
  EXPECT_EQ(0, STV_DbFactory(bookUrl.c_str(), &database));
  if (!database) return nullptr;
  BE_BOOK *raw = BE_Book_new(database);
  // The book goes on using the database, so this gives up only the hold taken by the factory call.
  STV_DB_free(database);
  if (BE_Book_Open(raw, BE_BOOK_FLAGS_READ) < 0) {
    ADD_FAILURE() << "cannot open " << bookUrl;
    BE_Book_free(raw);
    return nullptr;
  }
  ReadOnlyBook book(raw);
  // A table that fails to open is recorded as a test failure, but the book is still returned.
  EXPECT_EQ(0, BE_Book_OpenTable(raw, tableType, BE_BOOK_FLAGS_READ));
  return book;
}

std::string valueText(const STV_VALUE *value) {
  if (!value) return "-";
  // The text lives in buf, and the returned string copies it before buf is freed.
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  STV_Value_toString(value, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

std::string orDash(const char *text) { return text && *text ? text : "-"; }

}  // namespace

// If the book cannot be opened or the mark cannot be taken, the assertion returns and run is not
// called. The book handle stays open until run has returned.
void whileAnotherProgramImports(const std::string &bookUrl, const std::function<void()> &run) {
  Engine engine;
  ReadOnlyBook book = openTable(bookUrl, BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  ASSERT_TRUE(book);
  ASSERT_EQ(0, STV_DB_HoldImportMark(BE_Book_GetDataBase(book.get())));
  run();
}

// Mismatches are recorded without stopping, so later steps still run after a failed one.
void runSteps(const CliHome &home, const std::vector<Step> &steps) {
  for (const Step &step : steps) {
    std::vector<std::string> args = expand(home, step.args);
    SCOPED_TRACE(describe(args));
    RunResult r = cli(args);
    EXPECT_EQ(step.status, r.status) << r.err;
    // A step that leaves out unset expects empty output, because the field defaults to an empty
    // string; only std::nullopt turns the comparison off.
    if (step.out) {
      EXPECT_EQ(*step.out, r.out);
    }
    for (const std::string &text : step.outHas)
      EXPECT_NE(std::string::npos, r.out.find(text)) << "missing: " << text << "\n" << r.out;
    for (const std::string &text : step.errHas)
      EXPECT_NE(std::string::npos, r.err.find(text)) << "missing: " << text << "\n" << r.err;
    for (const std::string &text : step.errLacks)
      EXPECT_EQ(std::string::npos, r.err.find(text)) << "unexpected: " << text << "\n" << r.err;
    if (step.status == 0 && !step.errorLinesAllowed)
      expectNoErrorLine(r);
  }
}

void expectNoErrorLine(const RunResult &r) {
  EXPECT_EQ(std::string::npos, r.err.find(kErrorLevelMark)) << "a success logged at error level:\n" << r.err;
}

// One line per record of a table, read through the engine into list, in id order.
template <typename List, typename Record>
std::vector<std::string> tableRecordLines(const std::string &bookUrl, int tableType, List *list,
                                     int (*read)(BE_BOOK *, int, List *), Record *(*first)(const List *),
                                     Record *(*next)(const Record *), std::string (*line)(const Record *)) {
  Engine engine;
  std::vector<std::string> lines;
  ReadOnlyBook book = openTable(bookUrl, tableType);
  if (!book) return lines;
  int rv = read(book.get(), tableType, list);
  // VELK_ERROR_NOT_FOUND is accepted as an empty table and yields no lines.
  EXPECT_TRUE(rv == 0 || rv == VELK_ERROR_NOT_FOUND) << rv;
  for (Record *r = first(list); r; r = next(r)) lines.push_back(line(r));
  return lines;
}

static std::string dateOrDash(const VELK_DATE *date) { return date ? std::string(VELK_Date_GetString(date)) : "-"; }

std::vector<std::string> statementLines(const std::string &bookUrl, int tableType) {
  be::StatementListPtr list(BE_Statement_List_new());
  // The plus sign turns the lambda into a plain function pointer, without which the template could
  // not deduce Record from it. A resulting line reads "20240229 49.9 EUR 3 1 0 Power Supply Ltd".
  return tableRecordLines(bookUrl, tableType, list.get(), BE_Book_ReadStatementList, BE_Statement_List_First,
                     BE_Statement_List_Next, +[](const BE_STATEMENT *s) {
                       return dateOrDash(BE_Statement_GetDate(s)) + " " + valueText(BE_Statement_GetValue(s)) + " " +
                              orDash(BE_Statement_GetCurrency(s)) + " " + std::to_string(BE_Statement_GetStatus(s)) +
                              " " + std::to_string(BE_Statement_GetBankAccountId(s)) + " " +
                              std::to_string(BE_Statement_GetTransferId(s)) + " " +
                              orDash(BE_Statement_GetRemoteName(s));
                     });
}

std::vector<std::string> balanceLines(const std::string &bookUrl, int tableType) {
  be::BankBalanceListPtr list(BE_BankBalance_List_new());
  return tableRecordLines(bookUrl, tableType, list.get(), BE_Book_ReadBankBalanceList, BE_BankBalance_List_First,
                     BE_BankBalance_List_Next, +[](const BE_BANKBALANCE *b) {
                       return dateOrDash(BE_BankBalance_GetDate(b)) + " " + valueText(BE_BankBalance_GetValue(b)) + " " +
                              orDash(BE_BankBalance_GetCurrency(b)) + " " + std::to_string(BE_BankBalance_GetAccountId(b));
                     });
}

// Returns -1 when the book cannot be opened or the query is not accepted, which keeps a failure
// apart from an empty table's 0.
int objectCount(const std::string &bookUrl, int tableType) {
  Engine engine;
  ReadOnlyBook book = openTable(bookUrl, tableType);
  if (!book) return -1;
  STV_DB *database = BE_Book_GetDataBase(book.get());
  uint32_t queryId = 0;
  if (STV_DB_QuerySubmit(database, BE_Book_GetTableId(book.get(), tableType), 0, nullptr, 0, &queryId) < 0)
    return -1;
  int total = 0;
  uint32_t ids[64];
  uint32_t n = 64;
  // n carries the capacity in and the number of ids out, so it is reset to 64 before each further
  // call. Batches of 64, 64 and 2 add up to 130.
  for (int rv = STV_DB_QueryGetFirst(database, queryId, ids, &n); rv == 0;
       n = 64, rv = STV_DB_QueryGetNext(database, queryId, ids, &n))
    total += static_cast<int>(n);
  STV_DB_QueryClose(database, queryId);
  return total;
}

void makeBookAndUnreplaceableTargets(const CliHome &home) {
  runSteps(home, {{{"dbinit", "-D", "dir://{home}/book"}},
                  {{"fromxml", "-D", "dir://{home}/book", "-i", "{data}/book.xml"}}});
  ASSERT_EQ(0, mkdir(home.file("folder").c_str(), 0700));
  ASSERT_EQ(0, mkfifo(home.file("pipe").c_str(), 0600));
  // Written first and protected afterwards, as mode 0444 would deny a later write to an ordinary
  // user.
  testsupport::writeFile(home.file("kept.xml"), "kept");
  ASSERT_EQ(0, chmod(home.file("kept.xml").c_str(), 0444));
}

void damageBook(const std::string &databaseFile, const std::string &table, const std::string &column, std::string sql) {
  sqlite3 *conn = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(databaseFile.c_str(), &conn));
  sqlite3_stmt *find = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn,
                                          "SELECT t.id, c.pos FROM stv_tables t JOIN stv_columns c ON c.tab=t.id "
                                          "WHERE t.name=?1 AND c.name=?2",
                                          -1, &find, nullptr));
  sqlite3_bind_text(find, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(find, 2, column.c_str(), -1, SQLITE_TRANSIENT);
  // A table or column name missing from the catalogue stops here, before any SQL is run.
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(find));
  const std::string t = "t" + std::to_string(sqlite3_column_int(find, 0));
  const std::string c = "c" + std::to_string(sqlite3_column_int(find, 1));
  // Finalized before the caller's SQL runs: a statement still in progress could make a DROP TABLE
  // on this connection fail as locked.
  sqlite3_finalize(find);
  // The journal table shares the number of the stored table: t5 goes with j5.
  const std::string j = "j" + t.substr(1);
  // For table id 5 and column position 1, "DROP INDEX {t}_{c}" becomes "DROP INDEX t5_c1". The
  // replacements hold no braces, so each inner loop ends.
  for (auto [from, to] : {std::pair<std::string, std::string>{"{t}", t}, {"{j}", j}, {"{c}", c}})
    for (size_t at; (at = sql.find(from)) != std::string::npos;)
      sql.replace(at, from.size(), to);
  // sql may hold several statements separated by semicolons; execution stops at the first that
  // fails.
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr)) << sql << ": " << sqlite3_errmsg(conn);
  sqlite3_close(conn);
}

}  // namespace clitest
