// Several processes on one book: a killed writer leaves nothing behind, a reader never
// sees half an edit, and a busy book gives a clear error.
#include "stvtest.h"

#include <strovia/sharing.h>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace stvtest;

namespace {

// A pipe the parent and its child pass single bytes through to take turns.
class Baton {
public:
  Baton() { EXPECT_EQ(0, pipe(fds_)); }
  ~Baton() {
    close(fds_[0]);
    close(fds_[1]);
  }
  void pass() { EXPECT_EQ(1, write(fds_[1], "x", 1)); }
  bool take() {
    char c;
    return read(fds_[0], &c, 1) == 1;
  }
  // True when a byte was passed, without waiting.
  bool ready() {
    struct pollfd p = {fds_[0], POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }

private:
  int fds_[2] = {-1, -1};
};

// Opens the book in a forked child; the child ends with _exit and never returns.
struct ChildBook {
  DbPtr db;
  uint32_t table = 0;
  explicit ChildBook(const std::string &url) : db(Factory(url)) {
    if (STV_DB_Open(db.get(), 0x60000) != 0 || STV_DB_OpenTable(db.get(), "records", 0x60000, &table) != 0)
      _exit(3);
  }
  void add(int64_t id) {
    stv::ObjectPtr object = MakeObject(table, 0, kFieldCount);
    STV_Object_SetFieldInt64(object.get(), kId, id);
    if (STV_DB_AddObject(db.get(), table, object.get()) != 0)
      _exit(4);
  }
  // Begins an edit (ending with 5 when the book refuses it) and adds count objects with the
  // ids from first on.
  void beginEditAdding(int64_t first, int count) {
    if (STV_DB_BeginEdit(db.get(), 0) != 0)
      _exit(5);
    for (int i = 0; i < count; ++i)
      add(first + i);
  }
  // Adds one object in an edit of its own, ending with 7 when it is not stored.
  void addInOwnEdit(int64_t id) {
    beginEditAdding(id, 1);
    if (STV_DB_EndEdit(db.get(), 0) != 0)
      _exit(7);
  }
  // Ends the child with 8 unless the book's file is seen as replaced and an edit is refused so.
  void requireRefusedAsReplaced() {
    if (STV_DB_FileReplaced(db.get()) != 1)
      _exit(8);
    if (STV_DB_BeginEdit(db.get(), 0) != VELK_ERROR_NOT_AVAILABLE || STV_LastFault() != STV_FAULT_REPLACED)
      _exit(9);
  }
};

// Waits for the child and expects it to have ended with 0.
void ExpectChildDone(pid_t child) {
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(0, WEXITSTATUS(status));
}

// The field "id" of every object of the book, ascending.
std::vector<int64_t> StoredIds(Book &book) {
  std::vector<int64_t> ids;
  for (uint32_t oid : book.query(nullptr, 64)) {
    STV_OBJECT *raw = nullptr;
    EXPECT_EQ(0, STV_DB_ReadObject(book.db(), book.table(), oid, &raw));
    stv::ObjectPtr object(raw);
    int64_t id = -1;
    STV_Object_GetFieldInt64(object.get(), kId, &id);
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A book file of its own with the objects of the ids, as its bytes.
std::string OtherBookFile(std::initializer_list<int64_t> ids) {
  Book other;
  for (int64_t id : ids)
    other.add(id, "other");
  EXPECT_EQ(0, STV_DB_Close(other.db(), 0));
  return testsupport::readFile(other.path());
}

off_t FileSize(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

// The book found at the place, checked sound, as its ids.
std::vector<int64_t> SoundBookIds(Book &book) {
  book.reopen();
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
  return StoredIds(book);
}

TEST(Processes, AWriterKilledInsideAnEditLeavesNothingOfIt) {
  Book book;
  book.add(1, "before");
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  Baton ready;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ChildBook writer(book.url());
    writer.beginEditAdding(100, 5000);
    ready.pass();
    for (;;)
      pause();
  }
  ASSERT_TRUE(ready.take());
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status));

  book.reopen();
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
  EXPECT_EQ(1u, book.count());
  EXPECT_EQ(0, STV_DB_BeginEdit(book.db(), 0));  // the lock died with the writer
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// A program that dies while it holds the import mark leaves none behind: the others are told
// of its import while it lives, never after.
TEST(Processes, TheImportMarkOfAKilledProgramEndsWithIt) {
  Book book;
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  Baton ready;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ChildBook importer(book.url());
    if (STV_DB_HoldImportMark(importer.db.get()) != 0) _exit(6);
    ready.pass();
    for (;;)
      pause();
  }
  ASSERT_TRUE(ready.take());
  book.reopen();
  EXPECT_EQ(1, STV_DB_ImportingElsewhere(book.db()));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(0, STV_DB_ImportingElsewhere(book.db()));
}

TEST(Processes, AReaderSeesAnEditWholeOrNotAtAllAndABusyBookGivesAClearError) {
  Book book;
  Baton halfWritten, goOn;
  const int kObjects = 200;
  // SQLite connections must not cross a fork: the parent reopens after it.
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ChildBook writer(book.url());
    writer.beginEditAdding(0, kObjects / 2);
    halfWritten.pass();
    if (!goOn.take())
      _exit(6);
    for (int i = kObjects / 2; i < kObjects; ++i)
      writer.add(i);
    _exit(STV_DB_EndEdit(writer.db.get(), 0) == 0 ? 0 : 7);
  }
  ASSERT_TRUE(halfWritten.take());
  book.reopen();
  EXPECT_EQ(0u, book.count());
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(book.db(), 20));
  EXPECT_EQ(VELK_ERROR_NOT_AVAILABLE, STV_DB_BeginEdit(book.db(), 0));
  goOn.pass();
  // Every read shows either none or all of the edit.
  size_t seen = 0;
  while (seen == 0) {
    seen = book.count();
    ASSERT_TRUE(seen == 0 || seen == kObjects) << seen;
    int status = 0;
    if (seen == 0 && waitpid(child, &status, WNOHANG) == child) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      seen = book.count();
      child = 0;
    }
  }
  EXPECT_EQ(static_cast<size_t>(kObjects), seen);
  if (child) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
}

// The field "id" of every object, read inside one open query loop (batches of 16); with
// held, inside one held read, through two such loops.
std::vector<int64_t> ReadGenerations(Book &book, bool held) {
  std::vector<int64_t> seen;
  if (held)
    EXPECT_EQ(0, STV_DB_BeginRead(book.db()));
  for (int pass = 0; pass < (held ? 2 : 1); ++pass) {
    uint32_t queryId = 0;
    EXPECT_EQ(0, STV_DB_QuerySubmit(book.db(), book.table(), 0, nullptr, 0, &queryId));
    uint32_t ids[16];
    uint32_t count = 16;
    for (int rc = STV_DB_QueryGetFirst(book.db(), queryId, ids, &count); rc == 0;
         count = 16, rc = STV_DB_QueryGetNext(book.db(), queryId, ids, &count)) {
      for (uint32_t i = 0; i < count; ++i) {
        STV_OBJECT *raw = nullptr;
        EXPECT_EQ(0, STV_DB_ReadObject(book.db(), book.table(), ids[i], &raw));
        stv::ObjectPtr object(raw);
        int64_t id = -1;
        STV_Object_GetFieldInt64(object.get(), kId, &id);
        seen.push_back(id);
      }
    }
    EXPECT_EQ(0, STV_DB_QueryClose(book.db(), queryId));
  }
  if (held)
    EXPECT_EQ(0, STV_DB_EndRead(book.db()));
  return seen;
}

// Another process rewrites every object with the number of its edit, edit after edit. A
// query loop (and a reader holding its read over several loops) must find one number in all
// objects: the state of one edit, never part of one and part of the next.
TEST(Processes, AQueryLoopNeverSeesHalfAnEditOfAnotherProcess) {
  Book book;
  const int kObjects = 300;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  std::vector<uint32_t> oids;
  for (int i = 0; i < kObjects; ++i)
    oids.push_back(book.addInEdit(0));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  Baton started, stop;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ChildBook writer(book.url());
    started.pass();
    for (int64_t edit = 1; edit < 5000; ++edit) {
      if (STV_DB_BeginEdit(writer.db.get(), 0) != 0)
        _exit(5);
      for (uint32_t oid : oids) {
        stv::ObjectPtr object = MakeObject(writer.table, oid, kFieldCount);
        STV_Object_SetFieldInt64(object.get(), kId, edit);
        if (STV_DB_WriteObject(writer.db.get(), object.get()) != 0)
          _exit(6);
      }
      if (STV_DB_EndEdit(writer.db.get(), 0) != 0)
        _exit(7);
      if (stop.ready())
        _exit(0);
    }
    _exit(0);
  }
  ASSERT_TRUE(started.take());
  book.reopen();
  std::set<int64_t> states;
  std::string mixed;  // the first loop that saw more than one edit
  for (int loop = 0; loop < 200 && states.size() < 20 && mixed.empty(); ++loop) {
    std::vector<int64_t> seen = ReadGenerations(book, loop % 2 == 1);
    EXPECT_EQ(static_cast<size_t>(kObjects * (loop % 2 == 1 ? 2 : 1)), seen.size());
    if (!seen.empty() && std::count(seen.begin(), seen.end(), seen.front()) != static_cast<long>(seen.size()))
      mixed = "loop " + std::to_string(loop) + " saw edits " +
              std::to_string(*std::min_element(seen.begin(), seen.end())) + " to " +
              std::to_string(*std::max_element(seen.begin(), seen.end()));
    if (!seen.empty())
      states.insert(seen.front());
  }
  EXPECT_EQ("", mixed);
  stop.pass();
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The loops ran while the other process edited, not before or after it.
  EXPECT_GT(states.size(), 2u);
}

// A sync tool writes a book by renaming another file over it while a program holds it open
// with an edit made, even one whose log a reader held off: the file at the place is read as
// it is, the program refuses to write into it, and opened again it works on the new file.
TEST(Processes, ABookRenamedOverTheOpenOneNeverGetsTheOldOnesLog) {
  for (const bool similar : {false, true}) {
    SCOPED_TRACE(similar ? "a copy of the same book" : "another book");
    Book book;
    book.add(1);
    const std::string replacement = similar ? testsupport::readFile(book.path()) : OtherBookFile({7, 8, 9});
    const std::vector<int64_t> replacementIds = similar ? std::vector<int64_t>{1} : std::vector<int64_t>{7, 8, 9};
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    Baton reading, edited, swapped;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ChildBook writer(book.url());
      if (!reading.take())
        _exit(6);
      writer.addInOwnEdit(100);
      edited.pass();
      if (!swapped.take())
        _exit(6);
      writer.requireRefusedAsReplaced();
      if (STV_DB_Close(writer.db.get(), 0) != 0)
        _exit(10);
      ChildBook reopened(book.url());
      reopened.addInOwnEdit(200);
      _exit(0);
    }
    // A read of this program holds the other's checkpoint off: its log is left until the read ends.
    book.reopen();
    ASSERT_EQ(0, STV_DB_BeginRead(book.db()));
    EXPECT_EQ(std::vector<int64_t>{1}, StoredIds(book));
    reading.pass();
    ASSERT_TRUE(edited.take());
    EXPECT_GT(FileSize(book.path() + "-wal"), 0);
    ASSERT_EQ(0, STV_DB_EndRead(book.db()));
    EXPECT_EQ(0, FileSize(book.path() + "-wal"));
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));

    const std::string written = book.dir().file(".book.db.part");
    testsupport::writeFile(written, replacement);
    ASSERT_EQ(0, ::rename(written.c_str(), book.path().c_str()));
    EXPECT_EQ(replacementIds, SoundBookIds(book));
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    swapped.pass();
    ExpectChildDone(child);

    std::vector<int64_t> expected = replacementIds;
    expected.push_back(200);
    EXPECT_EQ(expected, SoundBookIds(book));
  }
}

// A restore copies a file over the open book in place (the same inode): another book, or an
// earlier copy of the same one. The program holding it open notices by the book's own
// identity and writes nothing into it.
TEST(Processes, ABookCopiedOverTheOpenOneInPlaceIsNeverWrittenInto) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier copy of the same book" : "another book");
    Book book;
    book.add(1);
    const std::string copy = earlier ? testsupport::readFile(book.path()) : OtherBookFile({7, 8, 9});
    const std::vector<int64_t> copyIds = earlier ? std::vector<int64_t>{1} : std::vector<int64_t>{7, 8, 9};
    ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
    Baton edited, copied;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ChildBook writer(book.url());
      writer.addInOwnEdit(100);
      edited.pass();
      if (!copied.take())
        _exit(6);
      writer.requireRefusedAsReplaced();
      _exit(0);
    }
    ASSERT_TRUE(edited.take());
    struct stat before {}, after {};
    ASSERT_EQ(0, ::stat(book.path().c_str(), &before));
    testsupport::writeFile(book.path(), copy);
    ASSERT_EQ(0, ::stat(book.path().c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino);
    copied.pass();
    ExpectChildDone(child);
    EXPECT_EQ(copyIds, SoundBookIds(book));
  }
}

}  // namespace
