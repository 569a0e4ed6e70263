// Times the object database against raw SQLite statements doing the same work in the
// same run: bulk add in one edit, reads by id, lookups by id columns, full scans (the ids
// alone, and every object read as a report over a whole table does). Each row is taken in
// pairs in turn (object database, raw, object database, raw …) until the ratio settles; it
// prints the median of each side and the ratio's median and range.
// Usage: bench_strovia [objects]   (default 1000000)
#include <strovia/holders.h>
#include <strovia/strovia.h>

#include <velkano/error.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_pairs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time from a clock that never steps back, so waits for the disk in a commit count as well as
// processor time. Work runs once per call; the callers put whatever must stay untimed outside it.
double Seconds(const std::function<void()> &work) {
  Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The condition is evaluated in every build, unlike with assert, so calls that do real work stand
// inside it. On failure std::exit ends the program without unwinding the stack: the stores'
// destructors and the removal of the temporary files at the end of main do not run.
void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "bench_strovia: %s failed\n", what);
    std::exit(1);
  }
}

// The count of operations scales only the last figure: a median of 2.5 s over 1000000 operations
// prints as 2.50 us/op. The ratio comes from the pairs themselves.
void Report(const char *what, const bench::Pairs &p, long operations) {
  std::printf("%-44s strovia %9.3f s  raw SQLite %9.3f s  ratio %s  (%.2f us/op)\n", what, p.medianWork(),
              p.medianFloor(), p.ratioText().c_str(), p.medianWork() * 1e6 / static_cast<double>(operations));
  std::fflush(stdout);
}

// The same eight fields in both stores: three id columns, texts, a date, a value, flags.
const int kFields = 8;
// The values are positions in the column list built by OurStore and the numbers of the raw columns
// c0 to c7, so the three must keep one order. In a raw row the oid comes first, which puts field k
// at result column k + 1: kDate (4) is column 5.
enum { kId, kTransactionId, kAccountId, kName, kDate, kAmount, kFlags, kMemo };

// The texts are computed from the row number alone, so both stores get equal data without a shared
// copy. Names repeat after 9973 rows.
std::string Name(long i) { return "Remote party " + std::to_string(i % 9973); }
// The month is i % 12 + 1, padded with a zero below 10: i = 8 gives "20240915" and i = 9 gives
// "20241015".
std::string Date(long i) { return "2024" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "15"; }
std::string Amount(long i) { return std::to_string(i % 100000) + "." + std::to_string(i % 100); }

// Owns one connection and one table. The constructor creates the table and fails when it already
// exists, so the path must be free of an earlier file; each method finalizes the statement it
// prepares.
class RawStore {
public:
  explicit RawStore(const std::string &path) {
    // One thread uses the connection, as the object database opens its own: no mutexes.
    Check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr) == SQLITE_OK,
          "raw open");
    exec("PRAGMA journal_mode=WAL");
    // With FULL in WAL mode each commit waits for the log to be synced, so a bulk add pays for
    // this once, at its COMMIT.
    exec("PRAGMA synchronous=FULL");
    // An INTEGER PRIMARY KEY is the rowid itself, so a read by oid goes straight to the row
    // without a second index.
    exec("CREATE TABLE t(oid INTEGER PRIMARY KEY, c0 INTEGER, c1 INTEGER, c2 INTEGER, c3 TEXT, c4 TEXT,"
         " c5 TEXT, c6 INTEGER, c7 TEXT)");
    // The indexes exist before any row, so the timed inserts include keeping all three up to date.
    // Column c6 has none, which makes the queries on it full scans.
    exec("CREATE INDEX t_c0 ON t(c0)");
    exec("CREATE INDEX t_c1 ON t(c1)");
    exec("CREATE INDEX t_c2 ON t(c2)");
  }
  // sqlite3_close refuses to close while a statement is still open, hence the finalize in each
  // method.
  ~RawStore() { sqlite3_close(db_); }

  void exec(const char *sql) { Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
  // The caller owns the statement and must finalize it.
  sqlite3_stmt *prepare(const char *sql) {
    sqlite3_stmt *stmt = nullptr;
    Check(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK, sql);
    return stmt;
  }

  // One transaction holds all rows. Row i gets oid and id i + 1, so ids run from 1 to count; three
  // rows in a row share a transaction id (i = 6, 7 and 8 get 3), and the account ids cycle through
  // 0 to 49.
  void add(long count) {
    exec("BEGIN IMMEDIATE");
    sqlite3_stmt *stmt = prepare("INSERT INTO t VALUES(?,?,?,?,?,?,?,?,?)");
    for (long i = 0; i < count; ++i) {
      // Parameters count from 1 and the first is the oid, so field k is bound at k + 2: kFlags (6)
      // is parameter 8.
      sqlite3_bind_int64(stmt, 1, i + 1);
      sqlite3_bind_int64(stmt, 2, i + 1);
      sqlite3_bind_int64(stmt, 3, i / 3 + 1);
      sqlite3_bind_int64(stmt, 4, i % 50);
      std::string name = Name(i), date = Date(i), amount = Amount(i);
      sqlite3_bind_text(stmt, 5, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 6, date.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt, 7, amount.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(stmt, 8, i % 7);
      // The memo stays NULL here, as OurStore::add sets no memo either.
      sqlite3_bind_null(stmt, 9);
      Check(sqlite3_step(stmt) == SQLITE_DONE, "raw insert");
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    exec("COMMIT");
  }

  // Reads every column of each row, as reading an object does.
  void readAll(const std::vector<uint32_t> &ids) {
    sqlite3_stmt *stmt = prepare("SELECT oid, c0, c1, c2, c3, c4, c5, c6, c7 FROM t WHERE oid=?");
    for (uint32_t id : ids) {
      sqlite3_bind_int64(stmt, 1, id);
      Check(sqlite3_step(stmt) == SQLITE_ROW, "raw read");
      // Column 0, the oid, is skipped. The type is asked for every field, and the text is fetched
      // where there is one.
      for (int c = 1; c <= kFields; ++c)
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
          sqlite3_column_text(stmt, c);
      // A statement standing on a row must be reset before the next id can be bound.
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
  }

  // Steps the rows of sql (one bound value), reading columns 1 to columns of each (the first
  // is the oid) → rows.
  long readRows(const char *sql, long value, int columns = kFields) {
    sqlite3_stmt *stmt = prepare(sql);
    sqlite3_bind_int64(stmt, 1, value);
    long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // The statement must return at least columns + 1 columns, as the oid at 0 is not counted:
      // the four-field scan selects five columns and passes 4.
      for (int c = 1; c <= columns; ++c)
        if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
          sqlite3_column_text(stmt, c);
      ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
  }

  // Ids of the rows whose column equals value, in oid order.
  long select(const char *sql, const std::vector<long> &values) {
    // Prepared once and bound anew for each value; the rows are stepped and counted, their oid not
    // fetched.
    sqlite3_stmt *stmt = prepare(sql);
    long found = 0;
    for (long value : values) {
      sqlite3_bind_int64(stmt, 1, value);
      while (sqlite3_step(stmt) == SQLITE_ROW)
        ++found;
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return found;
  }

private:
  sqlite3 *db_ = nullptr;
};

// The counterpart of RawStore, with the same fields and methods, so that main can time the two
// side by side. The database is created, then opened, then given its table, whose handle in table_
// goes into each later call together with db_.
class OurStore {
public:
  explicit OurStore(const std::string &path) {
    Check(STV_DbFactory(("file://" + path).c_str(), &db_) == 0, "factory");
    Check(STV_DB_Create(db_, 0) == 0, "create");
    Check(STV_DB_Open(db_, STV_DB_FLAG_READ | STV_DB_FLAG_WRITE) == 0, "open");
    STV_COLUMN_LIST *columns = STV_Column_List_new();
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "id", 8), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "transactionId", 8), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "accountId", 8), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_String, "name", 64), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_Date, "date", 16), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_Value, "amount", 256), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "flags", 8), columns);
    STV_Column_List_Add(STV_Column_new(STV_DataType_String, "memo", 256), columns);
    Check(STV_DB_CreateTable(db_, "split", 0x60000, columns) == 0, "create table");
    STV_Column_List_free(columns);
    Check(STV_DB_OpenTable(db_, "split", 0x60000, &table_) == 0, "open table");
  }
  ~OurStore() {
    STV_DB_Close(db_, 0);
    STV_DB_free(db_);
  }

  // The whole load is one edit, and ending it falls within the timed call, as COMMIT does on the
  // raw side.
  void add(long count) {
    Check(STV_DB_BeginEdit(db_, 0) == 0, "begin edit");
    for (long i = 0; i < count; ++i) {
      stv::ObjectPtr object(STV_Object_new(table_, static_cast<uint32_t>(i + 1), kFields));
      STV_Object_SetFieldInt64(object.get(), kId, i + 1);
      STV_Object_SetFieldInt64(object.get(), kTransactionId, i / 3 + 1);
      STV_Object_SetFieldInt64(object.get(), kAccountId, i % 50);
      STV_Object_SetFieldString(object.get(), kName, Name(i).c_str());
      STV_Object_SetFieldString(object.get(), kDate, Date(i).c_str());
      STV_Object_SetFieldString(object.get(), kAmount, Amount(i).c_str());
      STV_Object_SetFieldInt64(object.get(), kFlags, i % 7);
      Check(STV_DB_AddObject(db_, table_, object.get()) == 0, "add");
    }
    Check(STV_DB_EndEdit(db_, 0) == 0, "end edit");
  }

  void readAll(const std::vector<uint32_t> &ids) {
    for (uint32_t id : ids) {
      STV_OBJECT *object = nullptr;
      Check(STV_DB_ReadObject(db_, table_, id, &object) == 0, "read");
      STV_Object_free(object);
    }
  }

  // Reads the transaction, account, date and amount of every object the query selects with
  // one statement, as the reports over a whole table do → objects.
  long readQueryFields(const char *query) {
    // The same columns as c1, c2, c4 and c5 in the raw statement of main. The 4 passed below is
    // the length of this array and must change with it.
    const int fields[] = {kTransactionId, kAccountId, kDate, kAmount};
    long read = 0;
    auto count = [](STV_OBJECT *, void *user) -> int {
      ++*static_cast<long *>(user);
      return 0;
    };
    Check(STV_DB_QueryReadFields(db_, table_, query, fields, 4, count, &read) == 0, query);
    return read;
  }

  // Runs the query and reads every object it finds, as a report over a table does → objects.
  long readQuery(const char *query) {
    long read = 0;
    std::vector<uint32_t> ids(512);
    uint32_t queryId = 0;
    Check(STV_DB_QuerySubmit(db_, table_, 0, query, 0, &queryId) == 0, query);
    // Goes in as the room in ids and comes back as the number of ids fetched, so it is set to 512
    // again before each further fetch. For 600 matches the batches are 512 and 88.
    uint32_t count = 512;
    int rc = STV_DB_QueryGetFirst(db_, queryId, ids.data(), &count);
    while (rc == 0) {
      for (uint32_t i = 0; i < count; ++i) {
        STV_OBJECT *object = nullptr;
        Check(STV_DB_ReadObject(db_, table_, ids[i], &object) == 0, "read");
        STV_Object_free(object);
        ++read;
      }
      count = 512;
      rc = STV_DB_QueryGetNext(db_, queryId, ids.data(), &count);
    }
    // The loop ends on any nonzero code, but only "not found" means that the ids ran out; another
    // code must not pass as a short result.
    Check(rc == VELK_ERROR_NOT_FOUND, "fetch");
    STV_DB_QueryClose(db_, queryId);
    return read;
  }

  // Runs the query once per value ("%ld" filled in) and fetches every id in batches of 512.
  long select(const char *pattern, const std::vector<long> &values) {
    long found = 0;
    std::vector<uint32_t> ids(512);
    char query[128];
    for (long value : values) {
      // The pattern serves as the format string, so it must hold exactly one %ld. The query is
      // submitted as new text for each value, whereas the raw side binds to one prepared
      // statement, and that cost is part of the time.
      std::snprintf(query, sizeof(query), pattern, value);
      uint32_t queryId = 0;
      Check(STV_DB_QuerySubmit(db_, table_, 0, query, 0, &queryId) == 0, query);
      uint32_t count = 512;
      int rc = STV_DB_QueryGetFirst(db_, queryId, ids.data(), &count);
      while (rc == 0) {
        found += count;
        count = 512;
        rc = STV_DB_QueryGetNext(db_, queryId, ids.data(), &count);
      }
      Check(rc == VELK_ERROR_NOT_FOUND, "fetch");
      STV_DB_QueryClose(db_, queryId);
    }
    return found;
  }

private:
  STV_DB *db_ = nullptr;
  uint32_t table_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  long count = argc > 1 ? std::atol(argv[1]) : 1000000;
  // Text that is not a number becomes 0 in atol and stops here; a count of 0 would also divide by
  // zero where the random keys are drawn.
  Check(count > 0, "object count");
  // An array rather than a pointer to a literal, as mkdtemp writes the chosen name over the X's.
  char folder[] = "/tmp/bench-strovia-XXXXXX";
  Check(mkdtemp(folder) != nullptr, "temporary folder");
  std::string ourPath = std::string(folder) + "/ours.db";
  std::string rawPath = std::string(folder) + "/raw.db";
  Check(STV_Init() == 0, "init");
  {
    std::printf("%ld objects of %d fields\n", count, kFields);
    // The stores are made anew for each pair of adds; the last pair's are read afterwards.
    std::unique_ptr<OurStore> ours;
    std::unique_ptr<RawStore> raw;
    bench::Pairs add = bench::measurePairs(
        [&] {
          // The old store is closed before its file is removed. Making the new one lies outside
          // Seconds, so creating the table is not timed.
          ours.reset();
          unlink(ourPath.c_str());
          ours = std::make_unique<OurStore>(ourPath);
          return Seconds([&] { ours->add(count); });
        },
        [&] {
          raw.reset();
          // A log left from the earlier database must not meet the new file. Files that do not
          // exist, as before the first pair, are passed over.
          for (const char *suffix : {"", "-wal", "-shm"})
            unlink((rawPath + suffix).c_str());
          raw = std::make_unique<RawStore>(rawPath);
          return Seconds([&] { raw->add(count); });
        });
    Report("bulk add in one edit", add, count);

    std::vector<uint32_t> ids(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
      ids[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 1);
    // Shuffled so that the reads do not run along the table in id order; the fixed seed gives both
    // stores the same order in each pair.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    Report("read every object by id",
           bench::measurePairs([&] { return Seconds([&] { ours->readAll(ids); }); },
                               [&] { return Seconds([&] { raw->readAll(ids); }); }),
           count);

    // A query of the object database beside the raw statement, with the same results.
    auto lookups = [&](const char *what, const char *query, const char *sql, const std::vector<long> &values) {
      // Each pair overwrites these, so the check compares the counts of the last pair.
      long foundOurs = 0, foundRaw = 0;
      bench::Pairs p = bench::measurePairs([&] { return Seconds([&] { foundOurs = ours->select(query, values); }); },
                                           [&] { return Seconds([&] { foundRaw = raw->select(sql, values); }); });
      Check(foundOurs == foundRaw, what);
      // An operation is one value looked up, so for the full scans, which pass a single value, the
      // time per operation is that of the whole scan.
      Report(what, p, static_cast<long>(values.size()));
      return foundOurs;
    };
    std::mt19937 random(11);
    std::vector<long> keys(20000);
    for (long &key : keys)
      key = static_cast<long>(random() % static_cast<unsigned long>(count)) + 1;
    lookups("\"$id==N\" lookups (20000)", "$id==%ld", "SELECT oid FROM t WHERE c0=? ORDER BY oid", keys);

    // Turns row ids into transaction ids: key 7 becomes 7 / 3 + 1 = 3, which three rows share, so
    // these lookups return several rows where those by id return one.
    std::vector<long> transactions(keys.begin(), keys.end());
    for (long &key : transactions)
      key = key / 3 + 1;
    lookups("\"$transactionId==N\" lookups (20000)", "$transactionId==%ld",
            "SELECT oid FROM t WHERE c1=? ORDER BY oid", transactions);

    lookups("full scan \"$flags==3\"", "$flags==%ld", "SELECT oid FROM t WHERE c6=? ORDER BY oid", {3});
    // Flags run from 0 to 6, so each object matches and the number found must equal count.
    Check(lookups("full scan, every object matches", "$flags>=%ld", "SELECT oid FROM t WHERE c6>=? ORDER BY oid",
                  {0}) == count,
          "every object found");

    long readOurs = 0, readRaw = 0;
    bench::Pairs whole = bench::measurePairs(
        [&] { return Seconds([&] { readOurs = ours->readQuery("$flags>=0"); }); },
        [&] { return Seconds([&] { readRaw = raw->readRows("SELECT * FROM t WHERE c6>=? ORDER BY oid", 0); }); });
    // Compared with count rather than with each other, so that two equally short scans do not
    // pass.
    Check(readOurs == count && readRaw == count, "every object read");
    Report("full scan, every object matches and is read", whole, count);
    long fieldsOurs = 0, fieldsRaw = 0;
    bench::Pairs fields = bench::measurePairs(
        [&] { return Seconds([&] { fieldsOurs = ours->readQueryFields("$flags>=0"); }); },
        [&] {
          return Seconds(
              [&] { fieldsRaw = raw->readRows("SELECT oid, c1, c2, c4, c5 FROM t WHERE c6>=? ORDER BY oid", 0, 4); });
        });
    Check(fieldsOurs == count && fieldsRaw == count, "every object's fields read");
    Report("full scan, four fields of every object read with one statement (as the reports read)", fields, count);
  }
  // The block above has ended, so both stores are closed before the library is shut down and the
  // files are removed.
  STV_Fini();
  unlink(ourPath.c_str());
  unlink(rawPath.c_str());
  // Removes the folder only when it is empty, so both databases must go first; SQLite normally
  // deletes its log files when the last connection closes.
  rmdir(folder);
  return 0;
}
