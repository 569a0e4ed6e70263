// Records read straight from their stored fields: the statements of one bank account, and
// the journal of one account as transaction and split objects, whole or in parts.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_fieldreads.h>
#include <strovia/object.h>
#include <velkano/error.h>

#include "book_test_support.h"

namespace {

// Covers the reads that hand stored statements and journal entries to a callback. The fixture's
// helpers first write statements and balanced transactions into the open book, and the tests then
// run a read with one of the take functions. Those functions collect what arrives in a struct or
// set passed through the untyped user pointer, so the pointer's type must match the function given
// with it. A result of 0 lets the read go on, and another value ends it. Assertions run on the
// collected data after the read has returned.
class BookFieldReads : public booktest::FullBookTest {
protected:
  // The id is known only after the add, which draws it from the table's counter and sets it in the
  // record. A failure is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  uint32_t addStatement(uint32_t bankAccountId, const char *purpose) {
    booktest::Statement st(BE_Statement_new());
    BE_Statement_SetBankAccountId(st.get(), bankAccountId);
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetValue(st.get(), booktest::value("-12.50").get());
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, st.get(), 1));
    return BE_Statement_GetId(st.get());
  }
  // Books a transaction with one split per account, 1 each and the last the rest, so that
  // the splits sum to zero → its id.
  uint32_t addTransaction(const char *memo, std::initializer_list<uint32_t> accounts, uint32_t statementId = 0) {
    booktest::Transaction t(BE_Transaction_new());
    BE_Transaction_SetMemo(t.get(), memo);
    BE_Transaction_SetStatementId(t.get(), statementId);
    size_t left = accounts.size();
    for (uint32_t account : accounts) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, account);
      // left reaches 0 at the last account, which takes the balancing amount: two accounts give 1
      // and -1, four give 1, 1, 1 and -3. The cast to long keeps the subtraction signed; with
      // size_t it would wrap to a huge number.
      const std::string amount = --left ? "1" : std::to_string(1 - (long)accounts.size());
      BE_Split_SetAmount(s, booktest::value(amount.c_str()).get());
      BE_Transaction_AddSplit(t.get(), s);
    }
    EXPECT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
    return BE_Transaction_GetId(t.get());
  }

  // What a journal read handed over: per transaction id its memo and the ids of its split
  // objects' accounts, and the parts the calls came in.
  struct Journal {
    std::map<uint32_t, std::string> memos;
    // A multiset, since one transaction may have several splits on the same account and each must
    // be counted.
    std::map<uint32_t, std::multiset<uint32_t>> splitAccounts;
    std::set<uint32_t> parts;
    int calls = 0;
  };
  // Runs once per split, so a transaction with four splits arrives four times and its memo is
  // simply stored again under the same id. The decoded records are owned here and freed on return;
  // only copies go into the journal.
  static int takeJournal(uint32_t part, STV_OBJECT *transaction, STV_OBJECT *split, void *user) {
    auto *j = static_cast<Journal *>(user);
    BE_TRANSACTION *t = nullptr;
    if (BE_Transaction_fromObject(transaction, &t) < 0) return VELK_ERROR_BAD_DATA;
    booktest::Transaction owned(t);
    const uint32_t id = BE_Transaction_GetId(t);
    j->memos[id] = BE_Transaction_GetMemo(t) ? BE_Transaction_GetMemo(t) : "";
    // A call without a split object still records the transaction and counts.
    if (split) {
      BE_SPLIT *s = nullptr;
      if (BE_Split_fromObject(split, &s) < 0) return VELK_ERROR_BAD_DATA;
      booktest::Split ownedSplit(s);
      // The split must belong to the transaction it was handed over with.
      EXPECT_EQ(id, BE_Split_GetTransactionId(s));
      j->splitAccounts[id].insert(BE_Split_GetAccountId(s));
    }
    j->parts.insert(part);
    j->calls++;
    return 0;
  }
  Journal readJournal(uint32_t account, uint32_t parts, uint32_t minPerPart) {
    Journal j;
    EXPECT_EQ(0, BE_Book_ReadAccountJournalObjects(book_.get(), account, parts, minPerPart, takeJournal, &j));
    return j;
  }
};

struct Statements {
  std::vector<be::StatementPtr> read;
  int stopAfter = 0;  // 0: never
};

// Keeps each record in the list, which owns it from then on. The count is checked after the record
// is added, so with stopAfter 2 the second statement is still kept when 7 is returned.
int takeStatement(BE_STATEMENT *st, void *user) {
  auto *s = static_cast<Statements *>(user);
  s->read.emplace_back(st);
  return s->stopAfter != 0 && static_cast<int>(s->read.size()) == s->stopAfter ? 7 : 0;
}

}  // namespace

TEST_F(BookFieldReads, StatementsOfOneBankAccountInIdOrderWithTheirDbIds) {
  const uint32_t first = addStatement(5, "rent");
  addStatement(6, "other account");
  const uint32_t second = addStatement(5, "salary");
  Statements s;
  ASSERT_EQ(0, BE_Book_ReadBankAccountStatements(book_.get(), 5, takeStatement, &s));
  ASSERT_EQ(2u, s.read.size());
  EXPECT_EQ(first, BE_Statement_GetId(s.read[0].get()));
  EXPECT_STREQ("rent", BE_Statement_GetPurpose(s.read[0].get()));
  // Stored as -12.50, the value comes back without its trailing zero.
  EXPECT_EQ("-12.5", brindortest::text(BE_Statement_GetValue(s.read[0].get())));
  EXPECT_EQ(second, BE_Statement_GetId(s.read[1].get()));
  EXPECT_NE(0u, BE_Statement_GetDbId(s.read[1].get()));
  EXPECT_LT(BE_Statement_GetDbId(s.read[0].get()), BE_Statement_GetDbId(s.read[1].get()));
}

TEST_F(BookFieldReads, AStatementFunctionsResultEndsTheRead) {
  for (const char *purpose : {"a", "b", "c"}) addStatement(5, purpose);
  Statements s;
  s.stopAfter = 2;
  // The 7 from the callback is the read's own result, and the third statement is not delivered.
  EXPECT_EQ(7, BE_Book_ReadBankAccountStatements(book_.get(), 5, takeStatement, &s));
  EXPECT_EQ(2u, s.read.size());
  Statements none;
  // A bank account without statements is no error: the result is 0 and nothing is delivered.
  EXPECT_EQ(0, BE_Book_ReadBankAccountStatements(book_.get(), 99, takeStatement, &none));
  EXPECT_TRUE(none.read.empty());
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ReadBankAccountStatements(nullptr, 5, takeStatement, &none));
}

int takeId(uint32_t id, void *user) {
  static_cast<std::multiset<uint32_t> *>(user)->insert(id);
  return 0;
}

// The statements booked are those a transaction was made from; one without bookings and a
// transaction entered by hand name none.
TEST_F(BookFieldReads, BookedStatementsAreThoseATransactionWasMadeFrom) {
  const uint32_t giro = addAccount("Giro"), food = addAccount("Food");
  const uint32_t rent = addStatement(5, "rent"), bakery = addStatement(5, "bakery");
  addStatement(5, "unbooked");
  std::multiset<uint32_t> ids;
  ASSERT_EQ(0, BE_Book_ReadBookedStatementIds(book_.get(), takeId, &ids));
  EXPECT_TRUE(ids.empty());
  addTransaction("rent", {giro, food}, rent);
  addTransaction("by hand", {giro, food});
  addTransaction("bakery", {giro, food}, bakery);
  // The same set is used again, which works because the first read left it empty. As a multiset it
  // would also show an id delivered twice.
  ASSERT_EQ(0, BE_Book_ReadBookedStatementIds(book_.get(), takeId, &ids));
  EXPECT_EQ((std::multiset<uint32_t>{rent, bakery}), ids);
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ReadBookedStatementIds(nullptr, takeId, &ids));
}

TEST_F(BookFieldReads, TheJournalHandsEachTransactionOnceWithAllItsSplits) {
  const uint32_t giro = addAccount("Giro"), food = addAccount("Food"), rent = addAccount("Rent");
  const uint32_t t1 = addTransaction("bakery", {giro, food});
  addTransaction("not on giro", {food, rent});
  // Giro appears twice here, yet the transaction must not be delivered once for each of its giro
  // splits.
  const uint32_t t3 = addTransaction("split", {giro, food, rent, giro});
  for (uint32_t parts : {1u, 4u}) {
    // With a minimum of one split per part, four parts cut the read.
    const Journal j = readJournal(giro, parts, 1);
    ASSERT_EQ(2u, j.memos.size()) << parts;
    EXPECT_EQ("bakery", j.memos.at(t1));
    EXPECT_EQ("split", j.memos.at(t3));
    EXPECT_EQ((std::multiset<uint32_t>{giro, food}), j.splitAccounts.at(t1));
    EXPECT_EQ((std::multiset<uint32_t>{giro, giro, food, rent}), j.splitAccounts.at(t3));
    // Two splits of the first transaction plus four of the third, one call each, however many
    // parts are asked for.
    EXPECT_EQ(6, j.calls);
    // Part numbers start at 0, so with four parts the highest possible is 3.
    for (uint32_t part : j.parts) EXPECT_LT(part, parts);
  }
}

TEST_F(BookFieldReads, AJournalWithoutPartsIsRefused) {
  Journal j;
  // Zero parts is refused before the callback is called at all.
  EXPECT_EQ(VELK_ERROR_INVALID, BE_Book_ReadAccountJournalObjects(book_.get(), 1, 0, 1, takeJournal, &j));
  EXPECT_EQ(0, j.calls);
}
