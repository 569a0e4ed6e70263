// Handles: URLs, creating, opening, closing, read-only use and the check.
#include "stvtest.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <velkano/error_reason.h>

using namespace stvtest;

namespace {

// One URL and the code STV_DbFactory must return for it; an expected 0 also demands a handle.
struct UrlCase {
  const char *url;
  int expected;
};

class FactoryUrls : public testing::TestWithParam<UrlCase> {};

TEST_P(FactoryUrls, AcceptsKnownSchemesAndRefusesOthers) {
  STV_DB *db = nullptr;
  EXPECT_EQ(GetParam().expected, STV_DbFactory(GetParam().url, &db));
  // The handle must be set exactly when the call succeeds. A refused URL has to leave db null,
  // which is then what STV_DB_free receives.
  EXPECT_EQ(GetParam().expected == 0, db != nullptr);
  STV_DB_free(db);
}

INSTANTIATE_TEST_SUITE_P(Urls, FactoryUrls,
                         testing::Values(UrlCase{"file:///tmp/x.db", 0}, UrlCase{"dir:///tmp/book", 0},
                                         UrlCase{"file://relative.db", 0}, UrlCase{"file://", VELK_ERROR_INVALID},
                                         UrlCase{"dir://", VELK_ERROR_INVALID},
                                         UrlCase{"http://example.org/db", VELK_ERROR_NOT_SUPPORTED},
                                         UrlCase{"/tmp/x.db", VELK_ERROR_INVALID}, UrlCase{"", VELK_ERROR_INVALID}));

TEST(Factory, NullArgumentsAreErrors) {
  STV_DB *db = nullptr;
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DbFactory(nullptr, &db));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DbFactory("file:///tmp/x", nullptr));
}

TEST(Database, CreateLeavesItClosedOwnerOnlyAndRefusesToOverwrite) {
  testsupport::TempDir dir;
  DbPtr db = Factory("file://" + dir.file("a.db"));
  ASSERT_EQ(0, STV_DB_Create(db.get(), 0));
  EXPECT_FALSE(STV_DB_IsOpen(db.get()));
  struct stat st {};
  ASSERT_EQ(0, stat(dir.file("a.db").c_str(), &st));
  // The mask drops the file type bits of st_mode and leaves the permissions, here read and write
  // for the owner alone.
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(VELK_ERROR_FOUND, STV_DB_Create(db.get(), 0x60000));
}

TEST(Database, DirUrlCreatesTheFolderAndReopens) {
  testsupport::TempDir dir;
  // Two levels below a new temporary folder, so Create has to make the parent "books" as well as
  // "mine".
  std::string folder = dir.file("books/mine");
  DbPtr db = Factory("dir://" + folder);
  ASSERT_EQ(0, STV_DB_Create(db.get(), 0x60000));
  struct stat st {};
  ASSERT_EQ(0, stat(folder.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  ASSERT_EQ(0, STV_DB_Open(db.get(), 0x60000));
  // Opening and closing are strict about the handle's state: a second open gives FOUND, a second
  // close NOT_OPEN. Neither spoils the handle, which opens once more below, this time for reading.
  EXPECT_EQ(VELK_ERROR_FOUND, STV_DB_Open(db.get(), 0x60000));
  EXPECT_EQ(0, STV_DB_Close(db.get(), 0));
  EXPECT_EQ(VELK_ERROR_NOT_OPEN, STV_DB_Close(db.get(), 0));
  EXPECT_EQ(0, STV_DB_Open(db.get(), STV_DB_FLAG_READ));
}

TEST(Database, OpeningMissingOrForeignFilesFails) {
  testsupport::TempDir dir;
  DbPtr missing = Factory("file://" + dir.file("none.db"));
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_Open(missing.get(), 0x60000));
  testsupport::writeFile(dir.file("text.db"), "this is no database at all, just some text\n");
  DbPtr text = Factory("file://" + dir.file("text.db"));
  EXPECT_LT(STV_DB_Open(text.get(), STV_DB_FLAG_READ), 0);
  EXPECT_FALSE(STV_DB_IsOpen(text.get()));
  // A folder given as the database file is named as such, whether read or written.
  DbPtr folder = Factory("file://" + dir.path());
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_Open(folder.get(), STV_DB_FLAG_READ));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_Open(folder.get(), 0x60000));
  // A pipe is refused at once instead of waiting for a writer that never comes.
  ASSERT_EQ(0, mkfifo(dir.file("pipe.db").c_str(), 0600));
  DbPtr pipe = Factory("file://" + dir.file("pipe.db"));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_Open(pipe.get(), STV_DB_FLAG_READ));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_Open(pipe.get(), 0x60000));
  EXPECT_FALSE(STV_DB_IsOpen(pipe.get()));
}

// reopen() closes the handle, makes a new one and looks up the table id again, so the name read
// afterwards comes from the file and not from the first handle's memory.
TEST(Database, ReopenAfterCloseKeepsTheData) {
  Book book;
  uint32_t oid = book.add(7, "kept");
  book.reopen();
  EXPECT_EQ("kept", book.name(oid));
}

// The object is added while the book is still writable, which gives the delete a real target. Each
// refusal is checked only as a negative code, and the final count of 1 shows that neither the add
// nor the delete took effect.
TEST(Database, ReadOnlyHandleRefusesEveryWrite) {
  Book book;
  uint32_t oid = book.add(1, "one");
  book.reopen(STV_DB_FLAG_READ);
  EXPECT_EQ("one", book.name(oid));
  EXPECT_LT(STV_DB_BeginEdit(book.db(), 0), 0);
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  EXPECT_LT(STV_DB_AddObject(book.db(), book.table(), object.get()), 0);
  EXPECT_LT(STV_DB_DeleteObject(book.db(), book.table(), oid), 0);
  auto columns = MakeColumns({{STV_DataType_Int, "x", 8}});
  EXPECT_LT(STV_DB_CreateTable(book.db(), "other", 0x60000, columns.get()), 0);
  EXPECT_LT(STV_DB_UndoSession(book.db(), 1), 0);
  EXPECT_EQ(1u, book.count());
}

// A database on storage it cannot write (file and folder read-only) is read without the
// side files of its journal; opening it for writing says that it is read-only.
TEST(Database, ReadOnlyStorageIsReadAndNotWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
  Book book;
  uint32_t oid = book.add(3, "kept");
  book.reopen(STV_DB_FLAG_READ);
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  std::string folder = book.path().substr(0, book.path().rfind('/'));
  ASSERT_EQ(0, chmod(book.path().c_str(), 0400));
  // Mode 0500 still lets the folder be listed and entered, but nothing can be created in it, so no
  // journal file can appear beside the book. The file's own mode was changed first, to read-only.
  ASSERT_EQ(0, chmod(folder.c_str(), 0500));

  DbPtr reader = Factory(book.url());
  EXPECT_EQ(0, STV_DB_Open(reader.get(), STV_DB_FLAG_READ));
  uint32_t table = 0;
  EXPECT_EQ(0, STV_DB_OpenTable(reader.get(), "records", STV_DB_FLAG_READ, &table));
  STV_OBJECT *raw = nullptr;
  EXPECT_EQ(0, STV_DB_ReadObject(reader.get(), table, oid, &raw));
  STV_Object_free(raw);
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(reader.get(), report.get())) << Text(report);
  DbPtr writer = Factory(book.url());
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, STV_DB_Open(writer.get(), 0x60000));
  // Entries cannot be removed from a folder without write permission, so it is given back before
  // the book and its temporary folder are destroyed. The checks since the chmod calls are EXPECTs,
  // not ASSERTs, so that this line is reached even when one of them fails.
  chmod(folder.c_str(), 0700);
}

TEST(Database, LastReferenceClosesAndDiscardsAnOpenEdit) {
  Book book;
  DbPtr writer = Factory(book.url());
  ASSERT_EQ(0, STV_DB_Open(writer.get(), 0x60000));
  uint32_t table = 0;
  ASSERT_EQ(0, STV_DB_OpenTable(writer.get(), "records", 0x60000, &table));
  // The writer now has two references: STV_DB_free below gives up one and must leave it open, and
  // writer.reset() gives up the last while the edit is still under way.
  STV_DB_Attach(writer.get());
  ASSERT_EQ(0, STV_DB_BeginEdit(writer.get(), 0));
  stv::ObjectPtr object = MakeObject(table, 0, kFieldCount);
  ASSERT_EQ(0, STV_DB_AddObject(writer.get(), table, object.get()));
  STV_DB_free(writer.get());  // drops only the extra reference
  EXPECT_TRUE(STV_DB_IsOpen(writer.get()));
  writer.reset();
  // Counted through the other handle on the same file, which would see the object had the edit
  // been kept.
  EXPECT_EQ(0u, book.count());
  EXPECT_EQ(0, STV_DB_BeginEdit(book.db(), 0));  // the write lock is free again
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// Object 1 is added in an edit ended by a plain close and stays; object 2 is added in one closed
// with ABORT and goes, which leaves a count of 1. reopen() accepts a handle that is already
// closed, as it asks STV_DB_IsOpen first.
TEST(Database, CloseWithoutFlagsKeepsAnOpenEditAndWithAbortDiscardsIt) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  book.addInEdit(1, "kept");
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  book.reopen();
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  book.addInEdit(2, "dropped");
  ASSERT_EQ(0, STV_DB_Close(book.db(), STV_DB_FLAG_ABORT));
  book.reopen();
  EXPECT_EQ(1u, book.count());
}

TEST(Database, CheckReportsASoundDatabaseOpenOrNot) {
  Book book;
  book.add(1, "x");
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get()));
  EXPECT_NE(std::string::npos, Text(report).find("records"));
  EXPECT_NE(std::string::npos, Text(report).find(" 1 object: ok")) << Text(report);  // one, not "1 objects"
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  // The check also works on a handle that was never opened, and must leave it unopened.
  DbPtr unopened = Factory(book.url());
  velk::BufferPtr again = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(unopened.get(), again.get()));
  EXPECT_FALSE(STV_DB_IsOpen(unopened.get()));
}

// Runs sql on the database file behind the library's back.
void damageFile(const std::string &path, const char *sql) {
  // Callers close the book first, so their handle does not compete with this plain SQLite
  // connection. A failed ASSERT here ends only this helper, not the calling test.
  sqlite3 *raw = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &raw));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(raw, sql, nullptr, nullptr, nullptr)) << sql;
  sqlite3_close(raw);
}

TEST(Database, CheckFindsMissingFilesAndCatalogueFaults) {
  testsupport::TempDir dir;
  DbPtr missing = Factory("file://" + dir.file("none.db"));
  velk::BufferPtr report = MakeBuffer();
  EXPECT_LT(STV_DB_Check(missing.get(), report.get()), 0);
  EXPECT_FALSE(Text(report).empty());

  // Each kind of damage gets a new book, so that one fault cannot hide behind another: the table
  // holding the objects, an index on it, and the session rows.
  for (const char *damage : {"DROP TABLE t1", "DROP INDEX t1_c1", "DELETE FROM stv_sessions"}) {
    Book book;
    book.add(1, "x");
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    damageFile(book.path(), damage);
    DbPtr damaged = Factory(book.url());
    velk::BufferPtr faults = MakeBuffer();
    EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_Check(damaged.get(), faults.get())) << damage;
    EXPECT_NE(std::string::npos, Text(faults).find("ERROR")) << damage;
  }
}

// Each record id held by more than one object counts once, however many hold it, wherever it
// lies (ids far apart, below 0, beyond 32 bits); 0 is held by none.
TEST(Database, CheckCountsTheRecordIdsHeldTwice) {
  Book book;
  // One edit spans all the adds; add() would begin and end an edit for every object.
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int64_t id :
       std::initializer_list<int64_t>{1, 2, 2, 2, 70000, 3, 70000, -3, -3, INT64_C(1) << 40, INT64_C(1) << 40, 0, 0, 4})
    book.addInEdit(id);
  // Adds 19900 ids, 100 to 19999, each once, so the repeated ones have to be found among many that
  // are sound. The extra 19999 after the loop repeats its last id. Held more than once are then 2,
  // 70000, -3, 1 << 40 and 19999, which makes 5; 2 counts once though three objects hold it, and 0
  // is left out though two do.
  for (int64_t id = 100; id < 20000; ++id) book.addInEdit(id);
  book.addInEdit(19999);
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_Check(book.db(), report.get()));
  EXPECT_NE(std::string::npos, Text(report).find("5 record ids are held by more than one object")) << Text(report);
}

// A field that an export could not write as its column's type is a fault: a text or a
// fraction in an integer column, a text in a date column.
TEST(Database, CheckFindsFieldsThatDoNotReadAsTheirType) {
  // Columns are numbered from 0 in the order of RecordColumns(), so c1 is "transactionId" and c4
  // is "date". The updates have no WHERE clause and change both objects of the book, hence the "2
  // objects hold" expected below.
  const struct {
    const char *damage;
    const char *fault;
  } kCases[] = {
      {"UPDATE t1 SET c1='abc'", "an integer in column \"transactionId\""},
      {"UPDATE t1 SET c1=1.5", "an integer in column \"transactionId\""},
      {"UPDATE t1 SET c4='soon'", "a date in column \"date\""},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.damage);
    Book book;
    book.add(1, "x");
    book.add(2, "y");
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    damageFile(book.path(), c.damage);
    DbPtr damaged = Factory(book.url());
    velk::BufferPtr report = MakeBuffer();
    EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_Check(damaged.get(), report.get()));
    EXPECT_NE(std::string::npos, Text(report).find(std::string("2 objects hold ") + c.fault)) << Text(report);
  }
}

// An index whose entries differ from the rows of its table is a fault, though every page of
// the file reads: its entries, a value twice in a unique index, and an index of another form
// (here a partial one), which SQLite's own check of the table compares.
TEST(Database, CheckFindsIndexesThatDifferFromTheirRows) {
  // The first two cases expect the library's full wording; the third looks for the index name
  // alone, because that message comes from SQLite.
  const struct {
    const char *index;
    const char *fault;
  } kCases[] = {
      {"CREATE INDEX t1_c0 ON t1(c2)", "SQLite: index t1_c0 of table t1: entries that differ from the rows they index"},
      {"CREATE UNIQUE INDEX t1_c0 ON t1(c0)", "SQLite: index t1_c0 of table t1: 1 value held twice in a unique index"},
      {"CREATE INDEX t1_c0 ON t1(c0) WHERE c0 > 1", "index t1_c0"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.index);
    Book book;
    book.add(1, "x");
    book.add(2, "y");
    // The second object with id 2 provides the value held twice that the unique case needs.
    book.add(2, "z");
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    // Only the stored text of the definition changes; the index keeps the entries built from c0,
    // which no longer fit what the text says. The text goes between single quotes, so a case must
    // not contain one.
    damageFile(book.path(), ("PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='" + std::string(c.index) +
                             "' WHERE name='t1_c0'")
                                .c_str());
    DbPtr damaged = Factory(book.url());
    velk::BufferPtr report = MakeBuffer();
    EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_Check(damaged.get(), report.get()));
    // This search is what proves the index fault: id 2 is held by two objects, which by itself
    // already makes the check return BAD_DATA.
    EXPECT_NE(std::string::npos, Text(report).find(c.fault)) << Text(report);
  }
}

TEST(Database, CheckFindsDamagedPages) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (int i = 0; i < 3000; ++i) book.addInEdit(i, "some text to fill a few pages of the file");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  std::string file = testsupport::readFile(book.path());
  // The overwritten range, bytes 20000 to 35999, must lie inside the file, otherwise the loop
  // would write past the end of the string. The start of the file stays as it was, so it still
  // looks like a database.
  ASSERT_GT(file.size(), 40000u);
  for (size_t i = 20000; i < 36000; ++i) file[i] = static_cast<char>(i * 7);
  testsupport::writeFile(book.path(), file);
  DbPtr damaged = Factory(book.url());
  velk::BufferPtr report = MakeBuffer();
  EXPECT_LT(STV_DB_Check(damaged.get(), report.get()), 0);
  EXPECT_NE(std::string::npos, Text(report).find("ERROR")) << Text(report);
}

// The journal files SQLite writes beside the database are as private as the database.
TEST(Database, SideFilesAreOwnerOnlyToo) {
  Book book;
  book.add(1, "x");
  struct stat st {};
  // Read while the book is still open, since SQLite normally removes the -wal file when the last
  // connection closes.
  ASSERT_EQ(0, stat((book.path() + "-wal").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

// A side file of the journal planted as a link beside the book (a shared folder) is never
// written through; the failure's reason names that file, not only the code.
TEST(Database, AJournalPlantedAsALinkIsNamedInTheReason) {
  for (const char *suffix : {"-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    Book book;
    book.add(1, "x");
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    const std::string side = book.path() + suffix;
    const std::string target = book.dir().file("elsewhere");
    // Both side files are cleared, whichever one is planted: symlink() fails if the name is taken,
    // and the link should be the only side file present.
    unlink((book.path() + "-wal").c_str());
    unlink((book.path() + "-shm").c_str());
    // The target does not exist, so the link dangles. Anything written through it would create the
    // target, which the lstat at the end would find.
    ASSERT_EQ(0, symlink(target.c_str(), side.c_str()));
    // Drops a reason left by an earlier call, so that the one taken below belongs to this failure.
    VELK_Error_ClearReason();
    DbPtr again = Factory(book.url());
    // The refusal may come at any step, from opening to ending the edit. Each step runs only if
    // the one before succeeded, and rv keeps the first error.
    int rv = STV_DB_Open(again.get(), STV_DB_FLAG_READ | STV_DB_FLAG_WRITE);
    if (rv == 0) {
      uint32_t table = 0;
      rv = STV_DB_OpenTable(again.get(), "records", STV_DB_FLAG_READ | STV_DB_FLAG_WRITE, &table);
      if (rv == 0) {
        rv = STV_DB_BeginEdit(again.get(), 0);
        if (rv == 0) {
          stv::ObjectPtr object = MakeObject(table, 0, kFieldCount);
          STV_Object_SetFieldInt64(object.get(), kId, 2);
          rv = STV_DB_AddObject(again.get(), table, object.get());
          // The edit is ended even when the add failed; its result counts only if the add went
          // well, so the earlier error is not overwritten.
          const int end = STV_DB_EndEdit(again.get(), 0);
          if (rv == 0) rv = end;
        }
      }
    }
    EXPECT_LT(rv, 0) << "the book was written with a link beside it";
    char reason[512] = {0};
    ASSERT_EQ(1, VELK_Error_TakeReason(reason, sizeof reason));
    EXPECT_NE(nullptr, strstr(reason, side.c_str())) << reason;
    struct stat st {};
    EXPECT_NE(0, lstat(target.c_str(), &st)) << "written through the link";
  }
}

// The limits differ: the cache and the busy timeout are refused at -1, the number of sessions
// already at 0.
TEST(Database, SetCacheAndTimeoutsCheckTheirArguments) {
  Book book;
  EXPECT_EQ(0, STV_DB_SetCache(book.db(), 10000, 10 * 1024 * 1024));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_SetCache(book.db(), -1, 0));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_SetBusyTimeout(book.db(), -1));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_SetMaxSessions(book.db(), 0));
}

// Two calls of STV_Init are matched by two of STV_Fini, and the inner pair must succeed just as
// the outer one does.
TEST(Database, InitAndFiniAreCounted) {
  EXPECT_EQ(0, STV_Init());
  EXPECT_EQ(0, STV_Init());
  EXPECT_EQ(0, STV_Fini());
  EXPECT_EQ(0, STV_Fini());
}

}  // namespace
