// Change sessions: recorded per edit, listed, undone newest first, and kept bounded.
#include "stvtest.h"

#include <set>
#include <utility>

#include <velkano/vtime.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

using namespace stvtest;

namespace {

// Exercises the change journal through the STV_DB calls: each test edits a Book, reads the journal
// back and feeds a session id from that list into an undo. Sessions() turns the journal into plain
// values, oldest first, so entries copied before an undo can still be compared after it. A session
// appears once STV_DB_EndEdit has closed an edit that changed something, so tests end the edit
// before they list or undo. Rename works inside an edit the test has opened, while WriteInOneEdit
// opens and ends its own.
struct Session {
  uint32_t id;
  int additions, deletions, modifications;
  bool hasTime;
  std::string user;
};

// Uses EXPECT_EQ because a gtest ASSERT returns without a value and would not compile in a
// function with a result. A failed call is thus reported and the test goes on with whatever the
// list holds.
std::vector<Session> Sessions(STV_DB *db) {
  stv::SessionDescrListPtr list(
      STV_SessionDescr_List_new());
  EXPECT_EQ(0, STV_DB_GetRollbackSessions(db, list.get()));
  std::vector<Session> sessions;
  // Everything is copied out here because the list frees its descriptors when it goes out of
  // scope. A null user name becomes "", since building a std::string from null is undefined.
  for (STV_SESSIONDESCR *d = STV_SessionDescr_List_First(list.get()); d; d = STV_SessionDescr_List_Next(d))
    sessions.push_back({STV_SessionDescr_GetSessionId(d), STV_SessionDescr_GetAdditions(d),
                        STV_SessionDescr_GetDeletions(d), STV_SessionDescr_GetModifications(d),
                        STV_SessionDescr_GetDateTime(d) != nullptr,
                        STV_SessionDescr_GetUserName(d) ? STV_SessionDescr_GetUserName(d) : ""});
  return sessions;
}

// Builds a fresh object for oid and sets only its name, without reading the stored one first.
// Tests that care about the other fields start from Stored() instead. A failing ASSERT here leaves
// only this helper, not the calling test.
void Rename(Book &book, uint32_t oid, const char *name) {
  stv::ObjectPtr object = MakeObject(book.table(), oid, kFieldCount);
  STV_Object_SetFieldString(object.get(), kName, name);
  ASSERT_EQ(0, STV_DB_WriteObject(book.db(), object.get()));
}

TEST(Sessions, EachChangingEditIsOneSessionWithItsCounts) {
  Book book;
  velk::TimePtr now(VELK_Time_new(2025, 5, 1, 12, 0, 0, 1));
  // The clock is fixed before the first edit so that the session's time can be compared exactly
  // further down.
  VELK_Time_SetFakeNow(now.get());
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  uint32_t a = book.addInEdit(1, "a");
  uint32_t b = book.addInEdit(2, "b");
  book.addInEdit(3, "c");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));  // changes nothing: no session
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  Rename(book, a, "A");
  Rename(book, a, "AA");
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), b));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  std::vector<Session> sessions = Sessions(book.db());
  ASSERT_EQ(2u, sessions.size());
  EXPECT_LT(sessions[0].id, sessions[1].id);
  EXPECT_EQ(3, sessions[0].additions);
  EXPECT_EQ(0, sessions[0].deletions);
  EXPECT_EQ(1, sessions[1].deletions);
  // Modifications count the writes, not the objects: a went to "A" and then to "AA" in the same
  // edit, which makes 2.
  EXPECT_EQ(2, sessions[1].modifications);
  EXPECT_TRUE(sessions[0].hasTime);
  EXPECT_FALSE(sessions[0].user.empty());

  stv::SessionDescrListPtr list(
      STV_SessionDescr_List_new());
  ASSERT_EQ(0, STV_DB_GetRollbackSessions(book.db(), list.get()));
  STV_SESSIONDESCR *first = STV_SessionDescr_List_First(list.get());
  EXPECT_EQ(0, VELK_Time_Compare(now.get(), STV_SessionDescr_GetDateTime(first)));
  STV_SessionDescr_List_Del(first);  // handed over to us
  EXPECT_EQ(1, STV_SessionDescr_List_GetCount(list.get()));
  STV_SessionDescr_free(first);
  // Ends the fixed clock; the setting belongs to no database handle, so closing the book is not
  // what clears it.
  VELK_Time_SetFakeNow(nullptr);
}

// The object as stored.
stv::ObjectPtr Stored(Book &book, uint32_t oid) {
  // The read hands the object over through raw, and the returned holder frees it. Starting from
  // null keeps the holder empty if a failed read leaves raw untouched.
  STV_OBJECT *raw = nullptr;
  EXPECT_EQ(0, STV_DB_ReadObject(book.db(), book.table(), oid, &raw));
  return stv::ObjectPtr(raw);
}

// Writes the objects in one edit.
void WriteInOneEdit(Book &book, std::initializer_list<STV_OBJECT *> objects) {
  // The objects are only borrowed: callers keep their holders and may write the same object again
  // in a later edit.
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  for (STV_OBJECT *object : objects) ASSERT_EQ(0, STV_DB_WriteObject(book.db(), object));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// A write that changes no field is no change: an edit of only such writes records no
// session, and a session counts only the objects whose fields changed.
TEST(Sessions, AWriteThatChangesNoFieldIsNoModification) {
  Book book;
  const uint32_t a = book.add(1, "a");
  const uint32_t b = book.add(2, "b");
  stv::ObjectPtr full = Stored(book, a);
  STV_Object_SetFieldInt64(full.get(), kTransactionId, 7);
  // The length is passed because the data starts with a zero byte, which would end a C string at
  // once. Together with the integer and the amount, it makes the later comparison cover several
  // field types.
  STV_Object_SetField(full.get(), kData, "\0\1\2", 3);
  STV_Object_SetFieldValueText(full.get(), kAmount, "-12.5");
  WriteInOneEdit(book, {full.get()});
  // Two adds and this edit, each a session of its own, make 3.
  ASSERT_EQ(3u, Sessions(book.db()).size());

  stv::ObjectPtr asRead = Stored(book, a);
  // Writes both the object as the database returns it and the one the test filled in. Both must
  // compare equal to what is stored, so the count stays at 3.
  WriteInOneEdit(book, {asRead.get(), full.get()});
  EXPECT_EQ(3u, Sessions(book.db()).size());

  stv::ObjectPtr renamed = Stored(book, b);
  STV_Object_SetFieldString(renamed.get(), kName, "B");
  WriteInOneEdit(book, {asRead.get(), renamed.get()});
  std::vector<Session> sessions = Sessions(book.db());
  ASSERT_EQ(4u, sessions.size());
  // Two objects were written but only b differed from its stored state, so the unchanged write of
  // a adds nothing to the count.
  EXPECT_EQ(1, sessions[3].modifications);
  ASSERT_EQ(0, STV_DB_UndoSession(book.db(), sessions[3].id));
  EXPECT_EQ("b", book.name(b));

  stv::ObjectPtr missing = MakeObject(book.table(), 99, kFieldCount);
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  // A write needs an object that exists; it does not add one. The refusal leaves the edit usable,
  // so it still ends with 0.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_WriteObject(book.db(), missing.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

// Three edits, undo the second: the book is as after the first and the third is gone too.
TEST(Sessions, UndoTakesBackThatSessionAndEveryLaterOne) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  uint32_t a = book.addInEdit(1, "a1");
  uint32_t b = book.addInEdit(2, "b1");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  Rename(book, a, "a2");
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), b));
  // The last argument names the object id to use, here 10, as the next call does with the id of
  // the deleted b.
  uint32_t c = book.addInEdit(3, "c2", 10);
  book.addInEdit(4, "b2 again", b);  // a deleted id used again in the same session
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  Rename(book, a, "a3");
  // c exists only through the second edit, so the third cannot stand once the second is undone.
  Rename(book, c, "c3");
  book.addInEdit(5, "d3");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  std::vector<Session> sessions = Sessions(book.db());
  ASSERT_EQ(3u, sessions.size());
  ASSERT_EQ(0, STV_DB_UndoSession(book.db(), sessions[1].id));

  EXPECT_EQ((std::vector<uint32_t>{a, b}), book.query(nullptr));
  EXPECT_EQ("a1", book.name(a));
  // Id b was deleted and then filled with "b2 again"; the undo has to end with the first object
  // back under it, neither the newer one nor a gap.
  EXPECT_EQ("b1", book.name(b));
  ASSERT_EQ(1u, Sessions(book.db()).size());
  EXPECT_EQ(sessions[0].id, Sessions(book.db())[0].id);

  // New sessions get new ids, and undoing the first empties the book.
  book.add(9, "later");
  // Compared with the newest undone session, not the surviving one: an undone id is not handed out
  // again, so an id held from before the undo cannot come to mean another session.
  EXPECT_GT(Sessions(book.db()).back().id, sessions[2].id);
  ASSERT_EQ(0, STV_DB_UndoSession(book.db(), sessions[0].id));
  EXPECT_EQ(0u, book.count());
  EXPECT_TRUE(Sessions(book.db()).empty());
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
}

// An undo tells every object it took back, so that a reader can follow those alone: the
// renamed, the deleted and the added ones of the undone sessions, none of the session kept.
TEST(Sessions, AnUndoTellsTheObjectsItTookBack) {
  Book book;
  const uint32_t kept = book.add(1, "kept");
  const uint32_t a = book.add(2, "a");
  const uint32_t b = book.add(3, "b");
  // Predicts the id of the coming session as the newest one plus 1; the assertion after the edit
  // confirms it, so the range undone below is exactly that session.
  const uint32_t firstUndone = Sessions(book.db()).back().id + 1;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  Rename(book, a, "a2");
  ASSERT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), b));
  const uint32_t c = book.addInEdit(4, "c");
  const uint32_t d = book.addInEdit(5, "d");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  const uint32_t newest = Sessions(book.db()).back().id;
  ASSERT_EQ(firstUndone, newest);

  std::set<uint32_t> told;
  // Captures nothing, so that it converts to a plain function pointer; its state comes in through
  // data. Ids arrive as ranges with both ends included: first 4 and last 6 insert 4, 5 and 6.
  auto tell = [](uint32_t tableId, uint32_t first, uint32_t last, void *data) {
    auto *seen = static_cast<std::pair<uint32_t, std::set<uint32_t> *> *>(data);
    if (tableId == seen->first)
      for (uint32_t id = first; id <= last; id++) seen->second->insert(id);
  };
  std::pair<uint32_t, std::set<uint32_t> *> seen(book.table(), &told);
  ASSERT_EQ(0, STV_DB_UndoSessionsThroughTelling(book.db(), firstUndone, newest, tell, &seen));
  // A set drops repeats, so the test fixes which ids are told but not how often or in what order.
  EXPECT_EQ((std::set<uint32_t>{a, b, c, d}), told);
  EXPECT_EQ(0u, told.count(kept));
  EXPECT_EQ("a", book.name(a));
  EXPECT_EQ("b", book.name(b));
}

TEST(Sessions, UndoSurvivesReopeningAndRefusesUnknownSessionsAndOpenEdits) {
  Book book;
  uint32_t a = book.add(1, "a");
  book.reopen();
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  Rename(book, a, "b");
  // Undo is refused while an edit is open, and the edit survives the refusal: its rename is
  // recorded as the second session below.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_UndoSession(book.db(), 1));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  book.reopen();
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_UndoSession(book.db(), 999));
  std::vector<Session> sessions = Sessions(book.db());
  ASSERT_EQ(2u, sessions.size());
  ASSERT_EQ(0, STV_DB_UndoSession(book.db(), sessions[1].id));
  EXPECT_EQ("a", book.name(a));
}

// Only the newest sessions are kept, so the journal does not grow without end.
TEST(Sessions, TheJournalKeepsOnlyTheNewestSessions) {
  Book book;
  // The limit is set before the first edit, so it applies to the whole run.
  ASSERT_EQ(0, STV_DB_SetMaxSessions(book.db(), 3));
  uint32_t a = book.add(0, "v0");
  for (int i = 1; i <= 6; ++i) {
    ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
    Rename(book, a, ("v" + std::to_string(i)).c_str());
    ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  }
  std::vector<Session> sessions = Sessions(book.db());
  ASSERT_EQ(3u, sessions.size());
  ASSERT_EQ(0, STV_DB_UndoSession(book.db(), sessions[0].id));
  // One add and six renames make seven sessions, of which those for v4, v5 and v6 remain. Undoing
  // the oldest of these takes back all three and ends at "v3"; earlier states can no longer be
  // reached.
  EXPECT_EQ("v3", book.name(a));
  velk::BufferPtr report = MakeBuffer();
  EXPECT_EQ(0, STV_DB_Check(book.db(), report.get())) << Text(report);
}

}  // namespace
