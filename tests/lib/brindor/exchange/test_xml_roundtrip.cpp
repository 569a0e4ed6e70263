// The XML dump written and read back: format, column texts, and a whole book restored
// into an empty one.
#include <strovia/holders.h>
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <engine/lib/exchange/xml/be_xml.h>
#include <strovia/strovia.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include "exchange_test_support.h"

using namespace xchgtest;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class XmlDumpTest : public ExchangeTest {};

TEST_F(XmlDumpTest, EmptyBookWritesEveryTableOnce) {
  Book book = createFullBook("src");
  ASSERT_EQ(0, BE_Book_WriteXml(book.get(), file("dump.xml").c_str(), 0));

  std::string expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<brindor>\n";
  const int *types = BE_Book_GetTableIdList(book.get());
  int tables = 0;
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++, tables++)
    expected += std::string("<table name=\"") + BE_Book_GetTableName(book.get(), types[i]) +
                "\">\n</table>\n";
  expected += "</brindor>\n";
  EXPECT_EQ(50, tables);
  EXPECT_EQ(expected, readFile(file("dump.xml")));

  struct stat st {};
  ASSERT_EQ(0, stat(file("dump.xml").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777) << "the dump holds the whole book";
}

TEST_F(XmlDumpTest, ColumnTextsByType) {
  Book book = createFullBook("src");
  fillEveryTable(book.get());
  ASSERT_EQ(0, BE_Book_WriteXml(book.get(), file("dump.xml").c_str(), 0));
  std::string dump = readFile(file("dump.xml"));

  for (const char *part : {
           ">-1234567890</column>\n",  // negative integer with its minus
           ">3234567890</column>\n",   // unsigned 32-bit integer beyond the signed range
           ">0</column>\n",            // zero
           ">a&lt;b &amp; c&gt;d ",    // markup characters escaped
           "ünïcödé € 日本\ttab\nsecond line&#13;\nwindows line</column>\n",
           ">20240229</column>\n",  // date
           ">-12.5</column>\n",     // exact values
           ">1/3</column>\n",
           ">61 62 63</column>\n",  // binary as hexadecimal
           "\"></column>\n",        // unset fields are empty elements
           "  <object id=\"1\">\n",
           "  <object id=\"3\">\n",  // object ids survive gaps
       })
    EXPECT_NE(std::string::npos, dump.find(part)) << part;
  // The gap stays in the commodity table (the id counters hold object 2).
  std::string commodities = dump.substr(dump.find("<table name=\"commodity\">"));
  commodities = commodities.substr(0, commodities.find("</table>"));
  EXPECT_EQ(std::string::npos, commodities.find("  <object id=\"2\">\n"));
}

TEST_F(XmlDumpTest, RoundTripGivesTheSameBookAndTheSameDump) {
  Book source = createFullBook("src");
  fillEveryTable(source.get());
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("first.xml").c_str(), 0));

  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("first.xml")));
  ASSERT_EQ(0, BE_Book_WriteXml(target.get(), file("second.xml").c_str(), 0));

  EXPECT_EQ(readFile(file("first.xml")), readFile(file("second.xml")));
  std::vector<std::string> before = listBook(source.get());
  std::vector<std::string> after = listBook(target.get());
  ASSERT_EQ(before.size(), after.size());
  // Every table, its three objects, and the id counter of every other table.
  EXPECT_EQ(50 + 50 * 3 + 49, static_cast<int>(after.size()));
  for (size_t i = 0; i < before.size(); i++)
    EXPECT_EQ(before[i], after[i]) << "entry " << i;
}

TEST_F(XmlDumpTest, RestoringCreatesMissingTablesAndClosesThem) {
  Book source = createFullBook("src");
  fillEveryTable(source.get());
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("dump.xml").c_str(), 0));

  Book target = createBareBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("dump.xml"), 1));
  const int *types = BE_Book_GetTableIdList(target.get());
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++)
    EXPECT_EQ(0u, BE_Book_GetTableId(target.get(), types[i])) << "closed again: " << types[i];

  // The writer opens the tables itself with openTables.
  ASSERT_EQ(0, BE_Book_WriteXml(target.get(), file("again.xml").c_str(), 1));
  EXPECT_EQ(readFile(file("dump.xml")), readFile(file("again.xml")));
}

// Ids stay where the book looks for them: a restored book hands out ids that continue the
// dumped counters and creates new counters without clashing with restored ones.
TEST_F(XmlDumpTest, RestoredBookGoesOnWithItsIds) {
  Book source = createFullBook("src");
  uint32_t id = 0;
  ASSERT_EQ(0, BE_Book_BeginEdit(source.get(), 0));
  for (int type : {4, 5, 5, 3})
    ASSERT_EQ(0, BE_Book_GetNextId(source.get(), type, &id));
  ASSERT_EQ(0, BE_Book_EndEdit(source.get(), 0));
  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("dump.xml").c_str(), 0));

  Book target = createFullBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("dump.xml")));
  ASSERT_EQ(0, BE_Book_BeginEdit(target.get(), 0));
  EXPECT_EQ(0, BE_Book_GetNextId(target.get(), 5, &id));
  EXPECT_EQ(3u, id);
  EXPECT_EQ(0, BE_Book_GetNextId(target.get(), 2, &id));
  EXPECT_EQ(1u, id);
  EXPECT_EQ(0, BE_Book_GetNextId(target.get(), 1, &id));
  EXPECT_EQ(0, BE_Book_EndEdit(target.get(), 0));
}

TEST_F(XmlDumpTest, WriterFailures) {
  Book book = createFullBook("src");
  LogRecorder log;
  EXPECT_EQ(VELK_ERROR_IO, BE_Book_WriteXml(book.get(), file("no/such/folder/dump.xml").c_str(), 0));
  EXPECT_TRUE(log.hasError("no/such/folder/dump.xml")) << log.errors();
  // openTables with the tables already open: the first opening fails.
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_WriteXml(book.get(), file("dump.xml").c_str(), 1));
}

// Texts of a text column come back as they were: texts XML cannot carry (not UTF-8,
// control characters) in a form that restores the same bytes, texts of blanks only as the
// column's whole text (the blanks of the dump's layout between elements are no text).
TEST_F(XmlDumpTest, TextsRoundTrip) {
  struct Case {
    std::vector<const char *> texts;
    const char *dumped;  // a part of the dump
  };
  const Case cases[] = {
      {{"bell\x07", "caf\xE9 Latin-1", "\x01\x02\x1F", "cut \xC3", "\xEF\xBF\xBF"},
       " encoding=\"hex\">62 65 6C 6C 07<"},
      {{" ", "   ", "\t", " \n ", "\r\n", " a ", "\n\n"}, ">   </column>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dumped);
    const std::string n = std::to_string(&c - cases);
    Book book = createFullBook("src" + n);
    uint32_t tableId = BE_Book_GetTableId(book.get(), 2);
    STV_DB *db = BE_Book_GetDataBase(book.get());
    stv::ColumnListPtr columns(STV_DB_GetColumnList(db, tableId));
    int index = 0;
    for (const STV_COLUMN *col = STV_Column_List_First(columns.get());
         STV_Column_GetType(col) != STV_DataType_String; col = STV_Column_List_Next(col))
      index++;
    ASSERT_EQ(0, BE_Book_BeginEdit(book.get(), 0));
    for (const char *text : c.texts) {
      stv::ObjectPtr object(STV_Object_new(tableId, 0, STV_Column_List_GetCount(columns.get())));
      ASSERT_EQ(0, STV_Object_SetFieldString(object.get(), index, text));
      ASSERT_EQ(0, STV_DB_AddObject(db, tableId, object.get()));
    }
    ASSERT_EQ(0, BE_Book_RaiseIdCounter(book.get(), 2, static_cast<uint32_t>(c.texts.size())));
    ASSERT_EQ(0, BE_Book_EndEdit(book.get(), 0));

    const std::string dump = file("dump" + n + ".xml");
    ASSERT_EQ(0, BE_Book_WriteXml(book.get(), dump.c_str(), 0));
    EXPECT_NE(std::string::npos, readFile(dump).find(c.dumped));
    Book target = createFullBook("dst" + n);
    ASSERT_EQ(0, restore(target.get(), dump));
    EXPECT_EQ(listBook(book.get()), listBook(target.get()));
  }
}

// A dump that fails leaves an older one as it was and nothing beside it; a dump that
// succeeds replaces it owner-only.
TEST_F(XmlDumpTest, FailedDumpKeepsTheOldFile) {
  Book book = createFullBook("src");
  testsupport::TempDir dir;
  writeFile(dir.file("dump.xml"), "older dump");
  ASSERT_EQ(0, chmod(dir.file("dump.xml").c_str(), 0644));
  // openTables with the tables already open fails in the first table.
  EXPECT_EQ(VELK_ERROR_FOUND, BE_Book_WriteXml(book.get(), dir.file("dump.xml").c_str(), 1));
  EXPECT_EQ("older dump", readFile(dir.file("dump.xml")));
  EXPECT_EQ(std::vector<std::string>{"dump.xml"}, testsupport::listFolder(dir.path()));

  ASSERT_EQ(0, BE_Book_WriteXml(book.get(), dir.file("dump.xml").c_str(), 0));
  EXPECT_NE("older dump", readFile(dir.file("dump.xml")));
  EXPECT_EQ(std::vector<std::string>{"dump.xml"}, testsupport::listFolder(dir.path()));
  struct stat st {};
  ASSERT_EQ(0, stat(dir.file("dump.xml").c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

// A progress display that records the steps a dump shows, and whose user aborts at the step
// abortAt (0: never).
class RecordingProgress {
public:
  explicit RecordingProgress(uint64_t abortAt) : gui_(VELK_Gui_new()) {
    state() = {abortAt, {}};
    VELK_Gui_SetProgressAdvanceFn(gui_.get(), [](VELK_GUI *, uint32_t id, uint64_t step) {
      EXPECT_EQ(7u, id);
      state().steps.push_back(step);
      return state().abortAt && step == state().abortAt ? VELK_ERROR_USER_ABORTED : 0;
    });
    VELK_Gui_SetGui(gui_.get());
  }
  ~RecordingProgress() { VELK_Gui_SetGui(nullptr); }
  RecordingProgress(const RecordingProgress &) = delete;
  RecordingProgress &operator=(const RecordingProgress &) = delete;
  static const std::vector<uint64_t> &steps() { return state().steps; }

private:
  struct State {
    uint64_t abortAt;
    std::vector<uint64_t> steps;
  };
  static State &state() {
    static State s;
    return s;
  }
  velk::GuiPtr gui_;
};

// The dump shows one step per table of the book's table order, in order; a user's abort there
// ends it with nothing written, an older file kept.
TEST_F(XmlDumpTest, ADumpShowsItsProgressTableByTable) {
  Book book = createFullBook("src");
  testsupport::TempDir dir;
  {
    RecordingProgress progress(0);
    ASSERT_EQ(0, BE_Book_WriteXmlShowingProgress(book.get(), dir.file("dump.xml").c_str(), 0, 7));
    std::vector<uint64_t> expected;
    for (const int *type = BE_Book_GetTableIdList(book.get()); *type != BE_BOOK_TABLE_TYPE_END; type++)
      expected.push_back(expected.size() + 1);
    EXPECT_EQ(expected, RecordingProgress::steps());
  }
  // Without a display the same dump.
  const std::string shown = readFile(dir.file("dump.xml"));
  ASSERT_EQ(0, BE_Book_WriteXml(book.get(), dir.file("plain.xml").c_str(), 0));
  EXPECT_EQ(readFile(dir.file("plain.xml")), shown);

  writeFile(dir.file("dump.xml"), "older dump");
  RecordingProgress aborting(3);
  EXPECT_EQ(VELK_ERROR_USER_ABORTED, BE_Book_WriteXmlShowingProgress(book.get(), dir.file("dump.xml").c_str(), 0, 7));
  EXPECT_EQ((std::vector<uint64_t>{1, 2, 3}), RecordingProgress::steps());
  EXPECT_EQ("older dump", readFile(dir.file("dump.xml")));
  EXPECT_EQ((std::vector<std::string>{"dump.xml", "plain.xml"}), testsupport::listFolder(dir.path()));
}

// No table of a book has a timestamp column today; a table made with one shows that they
// are written in UTC, so that the hour repeated when the clocks go back reads back right.
class TimestampDumpTest : public XmlDumpTest {
protected:
  // A book whose "commodity" table holds an id and a timestamp; the other tables as usual.
  Book makeBook(const std::string &name) {
    Book book = createBareBook(name);
    stv::ColumnListPtr columns(STV_Column_List_new());
    STV_Column_List_Add(STV_Column_new(STV_DataType_Int, "id", 8), columns.get());
    STV_Column_List_Add(STV_Column_new(STV_DataType_Timestamp, "stamp", 16), columns.get());
    STV_DB *db = BE_Book_GetDataBase(book.get());
    EXPECT_EQ(0, STV_DB_CreateTable(db, "commodity", 0, columns.get()));
    EXPECT_EQ(0, BE_Book_OpenTable(book.get(), 2, BE_BOOK_FLAGS_READWRITE));
    const int *types = BE_Book_GetTableIdList(book.get());
    for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++) {
      if (types[i] == 2)
        continue;
      EXPECT_EQ(0, BE_Book_CreateTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE));
      EXPECT_EQ(0, BE_Book_OpenTable(book.get(), types[i], BE_BOOK_FLAGS_READWRITE));
    }
    return book;
  }
};

TEST_F(TimestampDumpTest, WrittenInUtcAndReadBack) {
  struct ZoneReset {
    ~ZoneReset() { tzset(); }
  } zoneReset;  // after the zone below is restored
  testsupport::ScopedEnv tz("TZ", "Europe/Berlin");
  tzset();
  Book source = makeBook("src");
  uint32_t tableId = BE_Book_GetTableId(source.get(), 2);
  stv::ObjectPtr object(STV_Object_new(tableId, 0, 2));
  // 01:30 UTC on the day the clocks go back is 02:30 of the repeated local hour.
  velk::TimePtr ti(VELK_Time_new(2024, 9, 27, 1, 30, 5, 1));
  ASSERT_EQ(0, STV_Object_SetFieldTimestamp(object.get(), 1, ti.get()));
  ASSERT_EQ(0, BE_Book_BeginEdit(source.get(), 0));
  ASSERT_EQ(0, STV_DB_AddObject(BE_Book_GetDataBase(source.get()), tableId, object.get()));
  ASSERT_EQ(0, BE_Book_RaiseIdCounter(source.get(), 2, STV_Object_GetObjectId(object.get())));
  ASSERT_EQ(0, BE_Book_EndEdit(source.get(), 0));

  ASSERT_EQ(0, BE_Book_WriteXml(source.get(), file("dump.xml").c_str(), 0));
  std::string dump = readFile(file("dump.xml"));
  EXPECT_NE(std::string::npos, dump.find("<column name=\"stamp\">20241027-013005</column>"));
  Book target = makeBook("dst");
  ASSERT_EQ(0, restore(target.get(), file("dump.xml")));
  EXPECT_EQ(listBook(source.get()), listBook(target.get()));

  dump.replace(dump.find("20241027-013005"), 15, "20241327-013005");
  testsupport::writeFile(file("broken.xml"), dump);
  Book other = makeBook("other");
  LogRecorder log;
  EXPECT_EQ(VELK_ERROR_BAD_DATA, restore(other.get(), file("broken.xml")));
  EXPECT_EQ(0, countObjects(other.get()));
  EXPECT_TRUE(log.hasError("not a timestamp")) << log.errors();
}

}  // namespace
