// Objects: every column type round trips through the database; NULL stays NULL.
#include "stvtest.h"

#include <velkano/date.h>
#include <velkano/vtime.h>
#include <strovia/holders.h>
#include <velkano/holders.h>
#include <velkano/roompool.h>

using namespace stvtest;

namespace {

// The returned holder owns the object. A failed read is only recorded as a test failure and does
// not stop the caller, so a test that goes on to use the fields should check the holder first.
stv::ObjectPtr Read(Book &book, uint32_t oid) {
  STV_OBJECT *raw = nullptr;
  EXPECT_EQ(0, STV_DB_ReadObject(book.db(), book.table(), oid, &raw));
  return stv::ObjectPtr(raw);
}

// Runs a whole edit of its own, so it must not be called while one is open on the book: a second
// begin is refused. The id is taken from the object afterwards because adding an object with id 0
// stores the chosen id in it.
uint32_t AddInEdit(Book &book, STV_OBJECT *object) {
  EXPECT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_AddObject(book.db(), book.table(), object));
  EXPECT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  return STV_Object_GetObjectId(object);
}

TEST(Objects, EveryColumnTypeRoundTrips) {
  Book book;
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  // Zero bytes at both ends and one in front of other data show that the length is kept, since
  // treating the block as a C string would give an empty one.
  const char bytes[] = {'\0', '\x01', '\xff', 'a', '\0'};
  velk::DatePtr date(VELK_Date_fromString("20240229"));
  // The month counts from 0, so 1 with day 29 is the 20240229235958 expected below.
  velk::TimePtr stamp(VELK_Time_new(2024, 1, 29, 23, 59, 58, 1));
  // Seventeen significant digits: a double near this size moves in steps of about 0.00024 and
  // could not hold .0125 exactly, so a detour through floating point would show in the comparison.
  stv::ValuePtr value(STV_Value_fromString("-1234567890123.0125"));
  ASSERT_TRUE(date && stamp && value);
  // The two numbers sit at edges: the smallest 64-bit value, and 4294967295, which would come back
  // as -1 from a signed 32-bit field.
  ASSERT_EQ(0, STV_Object_SetFieldInt64(object.get(), kId, INT64_MIN));
  ASSERT_EQ(0, STV_Object_SetFieldInt64(object.get(), kTransactionId, 0xffffffffLL));
  ASSERT_EQ(0, STV_Object_SetFieldString(object.get(), kName, "Grüße \"quoted\"; 'x'"));
  ASSERT_EQ(0, STV_Object_SetField(object.get(), kData, bytes, sizeof(bytes)));
  ASSERT_EQ(0, STV_Object_SetFieldDate(object.get(), kDate, date.get()));
  ASSERT_EQ(0, STV_Object_SetFieldTimestamp(object.get(), kStamp, stamp.get()));
  ASSERT_EQ(0, STV_Object_SetFieldValue(object.get(), kAmount, value.get()));
  uint32_t oid = AddInEdit(book, object.get());
  ASSERT_NE(0u, oid);

  // Reading through a reopened book shows that the values came from the file and not from the
  // state of the handle that wrote them.
  book.reopen();
  stv::ObjectPtr read = Read(book, oid);
  ASSERT_TRUE(read);
  EXPECT_EQ(oid, STV_Object_GetObjectId(read.get()));
  int64_t number = 0;
  EXPECT_EQ(0, STV_Object_GetFieldInt64(read.get(), kId, &number));
  EXPECT_EQ(INT64_MIN, number);
  EXPECT_EQ(0, STV_Object_GetFieldInt64(read.get(), kTransactionId, &number));
  EXPECT_EQ(0xffffffffLL, number);
  const char *text = nullptr;
  EXPECT_EQ(0, STV_Object_GetFieldString(read.get(), kName, &text));
  EXPECT_STREQ("Grüße \"quoted\"; 'x'", text);
  const void *block = nullptr;
  uint32_t len = 0;
  EXPECT_EQ(0, STV_Object_GetField(read.get(), kData, &block, &len));
  // This has to stop the test on a mismatch, because the memcmp that follows reads len bytes from
  // both blocks.
  ASSERT_EQ(sizeof(bytes), len);
  EXPECT_EQ(0, memcmp(bytes, block, len));
  velk::DatePtr readDate(STV_Object_GetFieldDate(read.get(), kDate));
  ASSERT_TRUE(readDate);
  EXPECT_STREQ("20240229", VELK_Date_GetString(readDate.get()));
  velk::TimePtr readStamp(STV_Object_GetFieldTimestamp(read.get(), kStamp));
  ASSERT_TRUE(readStamp);
  EXPECT_EQ(0, VELK_Time_Compare(stamp.get(), readStamp.get()));
  EXPECT_EQ(0, STV_Object_GetFieldString(read.get(), kStamp, &text));
  EXPECT_STREQ("20240229235958", text);  // stored in UTC
  stv::ValuePtr readValue(STV_Object_GetFieldValue(read.get(), kAmount));
  ASSERT_TRUE(readValue);
  EXPECT_EQ(0, STV_Value_Compare(value.get(), readValue.get()));
}

TEST(Objects, UnsetFieldsStayNullAndEmptyTextStaysEmpty) {
  Book book;
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  ASSERT_EQ(0, STV_Object_SetFieldString(object.get(), kName, ""));
  uint32_t oid = AddInEdit(book, object.get());
  stv::ObjectPtr read = Read(book, oid);
  // The outputs in this test start with values that no getter should leave in place, so a getter
  // that returns 0 without writing its output is caught.
  const char *text = "not touched";
  EXPECT_EQ(0, STV_Object_GetFieldString(read.get(), kName, &text));
  EXPECT_STREQ("", text);
  for (int index : {kDate, kStamp, kAmount}) {
    EXPECT_EQ(0, STV_Object_GetFieldString(read.get(), index, &text));
    // Reading an unset field is no error: the call returns 0 and gives a null pointer, which is
    // what tells NULL from the empty text above.
    EXPECT_EQ(nullptr, text) << index;
    EXPECT_FALSE(STV_Object_IsFieldSet(read.get(), index));
  }
  EXPECT_EQ(nullptr, STV_Object_GetFieldDate(read.get(), kDate));
  EXPECT_EQ(nullptr, STV_Object_GetFieldTimestamp(read.get(), kStamp));
  EXPECT_EQ(nullptr, STV_Object_GetFieldValue(read.get(), kAmount));
  const void *block = &text;
  uint32_t len = 9;
  EXPECT_EQ(0, STV_Object_GetField(read.get(), kData, &block, &len));
  EXPECT_EQ(nullptr, block);
  EXPECT_EQ(0u, len);
  // An unset number reads as 0 with return code 0, exactly like a stored 0; only
  // STV_Object_IsFieldSet can tell the two apart.
  int64_t number = 5;
  EXPECT_EQ(0, STV_Object_GetFieldInt64(read.get(), kId, &number));
  EXPECT_EQ(0, number);
}

// Freed objects are made anew from what they held: a new object never shows an old field.
TEST(Objects, ANewObjectStartsUnsetAfterObjectsWereFreed) {
  // The new object has fewer, as many or more fields than the freed one, so both reused fields and
  // fields beyond the old count are checked.
  for (int fieldCount : {int{kFieldCount} - 2, int{kFieldCount}, int{kFieldCount} + 3}) {
    {
      // The inner scope ends before the next object is made, so this one is already freed and its
      // memory can be taken up again. Its table, its id and three fields are set to leave
      // something that could show through.
      stv::ObjectPtr used = MakeObject(7, 9, kFieldCount);
      ASSERT_EQ(0, STV_Object_SetFieldInt64(used.get(), kId, 42));
      ASSERT_EQ(0, STV_Object_SetFieldString(used.get(), kName, std::string(100, 'x').c_str()));
      ASSERT_EQ(0, STV_Object_SetFieldString(used.get(), kDate, "20240229"));
    }
    stv::ObjectPtr fresh = MakeObject(3, 0, fieldCount);
    EXPECT_EQ(3u, STV_Object_GetTableId(fresh.get()));
    EXPECT_EQ(0u, STV_Object_GetObjectId(fresh.get()));
    ASSERT_EQ(fieldCount, STV_Object_GetFieldCount(fresh.get()));
    for (int i = 0; i < fieldCount; i++)
      EXPECT_FALSE(STV_Object_IsFieldSet(fresh.get(), i)) << fieldCount << " fields, field " << i;
  }
}

// Record code writes dates and values as texts and reads them typed, and the other way round.
TEST(Objects, DateAndValueColumnsTakeTextAndTypedForms) {
  Book book;
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  STV_Object_SetFieldString(object.get(), kDate, "20231231");
  STV_Object_SetFieldString(object.get(), kAmount, "12.50");
  uint32_t oid = AddInEdit(book, object.get());
  stv::ObjectPtr read = Read(book, oid);
  velk::DatePtr date(STV_Object_GetFieldDate(read.get(), kDate));
  ASSERT_TRUE(date);
  EXPECT_STREQ("20231231", VELK_Date_GetString(date.get()));
  stv::ValuePtr value(STV_Object_GetFieldValue(read.get(), kAmount));
  // The amount was written as 12.50 and is compared with 12.5 as a number, so trailing zeros make
  // no difference.
  stv::ValuePtr expected(STV_Value_fromString("12.5"));
  ASSERT_TRUE(value);
  EXPECT_EQ(0, STV_Value_Compare(expected.get(), value.get()));

  // Setting a text does not check it against the column. The typed getter answers null when it
  // cannot parse the text, while the text itself stays readable. This changes only the object in
  // memory, as nothing writes it back.
  STV_Object_SetFieldString(read.get(), kDate, "not a date");
  EXPECT_EQ(nullptr, STV_Object_GetFieldDate(read.get(), kDate));
  const char *text = nullptr;
  EXPECT_EQ(0, STV_Object_GetFieldString(read.get(), kDate, &text));
  EXPECT_STREQ("not a date", text);
}

TEST(Objects, CallerChosenIdsAreUsedAndDuplicatesRefused) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(42u, book.addInEdit(1, "first", 42));
  // The first object is not committed yet, but the same edit already sees it, so the same id is
  // refused as found.
  stv::ObjectPtr twin = MakeObject(book.table(), 42, kFieldCount);
  EXPECT_EQ(VELK_ERROR_FOUND, STV_DB_AddObject(book.db(), book.table(), twin.get()));
  // The refused addition neither ends the edit nor uses up an id: with 42 as the highest id in the
  // table, the next one chosen is 43.
  EXPECT_EQ(43u, book.addInEdit(2, "chosen by the database"));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ("first", book.name(42));
}

TEST(Objects, WriteReplacesAndRefusesUnknownIds) {
  Book book;
  uint32_t oid = book.add(1, "before");
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  stv::ObjectPtr object = MakeObject(book.table(), oid, kFieldCount);
  STV_Object_SetFieldString(object.get(), kName, "after");
  EXPECT_EQ(0, STV_DB_WriteObject(book.db(), object.get()));
  // Writing never adds an object: an id that the table does not hold is refused, and the count of
  // 1 at the end confirms that nothing was inserted.
  stv::ObjectPtr stranger = MakeObject(book.table(), oid + 100, kFieldCount);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_WriteObject(book.db(), stranger.get()));
  // Id 0 asks for a new id only when adding. For a write it is just an id that no object has.
  stv::ObjectPtr nobody = MakeObject(book.table(), 0, kFieldCount);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_WriteObject(book.db(), nobody.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  EXPECT_EQ("after", book.name(oid));
  EXPECT_EQ(1u, book.count());
}

TEST(Objects, DeleteRemovesAndReadGivesMinus51) {
  Book book;
  uint32_t oid = book.add(1, "gone");
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_DeleteObject(book.db(), book.table(), oid));
  // The edit sees its own deletion, so the second attempt finds nothing even before the commit.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_DeleteObject(book.db(), book.table(), oid));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  STV_OBJECT *object = nullptr;
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_DB_ReadObject(book.db(), book.table(), oid, &object));
  // After a failed read the output pointer is null, so there is no object to free.
  EXPECT_EQ(nullptr, object);
}

// Sizes are advisory: neither texts nor blocks above the declared size are cut or refused.
TEST(Objects, TextsAndBlocksAreStoredWhole) {
  Book book;
  std::string longName(1000, 'n');
  stv::ObjectPtr object = MakeObject(book.table(), 0, kFieldCount);
  STV_Object_SetFieldString(object.get(), kName, longName.c_str());
  std::string block(16, 'b');
  STV_Object_SetField(object.get(), kData, block.data(), 16);
  uint32_t oid = AddInEdit(book, object.get());
  EXPECT_EQ(longName, book.name(oid));
  std::string large(20000, 'L');
  // The object still carries the id it got when it was added, so the write below replaces that row
  // with a block of 20000 bytes instead of 16.
  STV_Object_SetField(object.get(), kData, large.data(), static_cast<uint32_t>(large.size()));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  EXPECT_EQ(0, STV_DB_WriteObject(book.db(), object.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  STV_OBJECT *read = nullptr;
  ASSERT_EQ(0, STV_DB_ReadObject(book.db(), book.table(), oid, &read));
  stv::ObjectPtr holder(read);
  const void *bytes = nullptr;
  uint32_t len = 0;
  ASSERT_EQ(0, STV_Object_GetField(read, kData, &bytes, &len));
  EXPECT_EQ(large, std::string(static_cast<const char *>(bytes), len));
}

TEST(Objects, FieldsThatDoNotFitTheirColumnsAreRefused) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  stv::ObjectPtr text = MakeObject(book.table(), 0, kFieldCount);
  // The setter takes any text for a number column; the mismatch is found only when the object is
  // added to the table.
  STV_Object_SetFieldString(text.get(), kId, "twelve");
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_DB_AddObject(book.db(), book.table(), text.get()));
  // One field more than the table has columns is refused, whereas the object with a single field
  // further down is accepted.
  stv::ObjectPtr tooWide = MakeObject(book.table(), 0, kFieldCount + 1);
  EXPECT_EQ(VELK_ERROR_INVALID, STV_DB_AddObject(book.db(), book.table(), tooWide.get()));
  stv::ObjectPtr narrow = MakeObject(book.table(), 0, 1);
  STV_Object_SetFieldInt64(narrow.get(), kId, 3);
  EXPECT_EQ(0, STV_DB_AddObject(book.db(), book.table(), narrow.get()));
  // The two refusals leave the edit usable, and it still commits.
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
}

TEST(Objects, FieldIndexesAreChecked) {
  // With two fields the valid indexes are 0 and 1, so 2 is the first one past the end, and -1
  // checks the lower side.
  stv::ObjectPtr object = MakeObject(1, 0, 2);
  int64_t value = 0;
  const char *text = nullptr;
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Object_SetFieldInt64(object.get(), 2, 1));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Object_SetFieldString(object.get(), -1, "x"));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Object_GetFieldInt64(object.get(), 5, &value));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Object_GetFieldString(object.get(), 2, &text));
  // This getter has no return code, so a bad index gives the same null as an unset field.
  EXPECT_EQ(nullptr, STV_Object_GetFieldDate(object.get(), 9));
}

// One row per text to parse: the field type, an optional format (null for the default form), the
// input, and the text printed back, which may differ from the input.
struct TextCase {
  int type;
  const char *format;
  const char *input;
  const char *shown;  // nullptr: the input is refused with VELK_ERROR_BAD_DATA
};

class TextForms : public testing::TestWithParam<TextCase> {};

// The text forms the database tool sets and prints fields with.
TEST_P(TextForms, SetAndPrintByType) {
  const TextCase &c = GetParam();
  stv::ObjectPtr object = MakeObject(1, 0, 1);
  // Setting takes the input before the format, while printing takes the format before the buffer.
  // Input and format are both plain C strings, so swapping them would still compile.
  int rc = STV_Object_SetFieldFromStringByType(object.get(), 0, c.type, c.input, c.format);
  if (!c.shown) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, rc);
    // A refused input leaves nothing to print, so the case ends here.
    return;
  }
  ASSERT_EQ(0, rc);
  velk::BufferPtr buf = MakeBuffer();
  ASSERT_EQ(0, STV_Object_GetFieldAsStringByType(object.get(), 0, c.type, c.format, buf.get()));
  EXPECT_EQ(c.shown, Text(buf));
}

// Several inputs come back normalised: hex digits in upper case, and 12,50 with a decimal comma as
// 12.5. Refused are an empty number, trailing letters as in 4x, an odd count of hex digits, and 31
// February, which has the right shape but is no real day.
INSTANTIATE_TEST_SUITE_P(
    Types, TextForms,
    testing::Values(TextCase{1, nullptr, "-42", "-42"}, TextCase{1, nullptr, "4x", nullptr},
                    TextCase{1, nullptr, "", nullptr}, TextCase{2, nullptr, "a, b = c", "a, b = c"},
                    TextCase{3, "hex", "00ff10", "00FF10"}, TextCase{3, nullptr, "0A", "0A"},
                    TextCase{3, "hex", "abc", nullptr}, TextCase{4, nullptr, "20240131", "20240131"},
                    TextCase{4, nullptr, "20240231", nullptr}, TextCase{4, "YYYY-MM-DD", "2024-01-31", "2024-01-31"},
                    TextCase{5, "YYYYMMDD-hh:mm:ss", "20240131-12:30:05", "20240131-12:30:05"},
                    TextCase{5, nullptr, "20240131123005", "20240131123005"},
                    TextCase{5, "YYYYMMDD-hh:mm:ss", "yesterday", nullptr},
                    TextCase{6, nullptr, "12,50", "12.5"}, TextCase{6, nullptr, "abc", nullptr}));

TEST(TextForms, UnsetFieldsPrintNothingAndNullTextUnsets) {
  stv::ObjectPtr object = MakeObject(1, 0, 1);
  ASSERT_EQ(0, STV_Object_SetFieldFromStringByType(object.get(), 0, 2, "x", nullptr));
  // A null text clears the x set just before, so the loop below prints a field that was emptied
  // and not one that was never set.
  ASSERT_EQ(0, STV_Object_SetFieldFromStringByType(object.get(), 0, 2, nullptr, nullptr));
  // Each type prints an unset field as empty text with return code 0, so printing alone cannot
  // tell it from an empty text field.
  for (int type = 1; type <= 6; ++type) {
    velk::BufferPtr buf = MakeBuffer();
    EXPECT_EQ(0, STV_Object_GetFieldAsStringByType(object.get(), 0, type, nullptr, buf.get()));
    EXPECT_EQ("", Text(buf));
  }
  // Types run from 1 to 6; an unknown one is an invalid call, not bad data, even though the input
  // would parse as a number.
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Object_SetFieldFromStringByType(object.get(), 0, 9, "1", nullptr));
}

}  // namespace

// In a sanitizer build a freed object is given back to the heap at once, so reading it
// after the free, or freeing it twice, is reported (a reuse cache would hide both).
TEST(ObjectsDeathTest, AnObjectReadAfterItsFreeIsReportedBySanitizerBuilds) {
  if (velk::RoomPool::defaultMode() != velk::RoomPool::Mode::Heap)
    GTEST_SKIP() << "not a sanitizer build";
  // In this style the child process runs the test binary anew up to the death statement instead of
  // continuing straight from a fork, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child, so the bad access never touches this process; the pattern is
  // searched for in what the child wrote to stderr.
  EXPECT_DEATH(
      {
        STV_OBJECT *object = STV_Object_new(1, 1, kFieldCount);
        STV_Object_free(object);
        STV_Object_SetFieldInt64(object, kId, 1);
      },
      "heap-use-after-free");
  EXPECT_DEATH(
      {
        STV_OBJECT *object = STV_Object_new(1, 1, kFieldCount);
        STV_Object_free(object);
        STV_Object_free(object);
      },
      // The second free reads the freed object before it frees it again.
      "AddressSanitizer: (heap-use-after-free|attempting double-free)");
}
