// The journal read of an account: one whole transaction per transaction with a split on the
// account, in id order also when the account's splits were stored in another order, every
// split of each, the several-splits mark, and the count of book queries; read whole or in
// parts by several threads; the memory given back once a large journal is freed.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/book/be_transaction_fns.h>
#include <modules/accounts/fm_journalread.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/roompool.h>

#include "foxbook.h"

namespace {

using brindortest::value;

class JournalReadTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    eur_ = addCurrency("EUR");
    for (const char *name : {"Giro", "Food", "Rent"}) {
      be::AccountPtr a(BE_Account_new());
      BE_Account_SetName(a.get(), name);
      BE_Account_SetPrimaryCommodityId(a.get(), eur_);
      ASSERT_EQ(0, BE_Book_AddAccount(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1));
      accounts_.push_back(BE_Account_GetId(a.get()));
    }
  }

  struct SplitSpec {
    int account;  // index into accounts_
    const char *amount;
    const char *memo;
  };
  void addSplits(BE_TRANSACTION *t, std::initializer_list<SplitSpec> splits) {
    for (const SplitSpec &spec : splits) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAccountId(s, accounts_[spec.account]);
      BE_Split_SetCommodityId(s, eur_);
      BE_Split_SetAmount(s, value(spec.amount).get());
      BE_Split_SetMemo(s, spec.memo);
      BE_Split_SetFlags(s, 3);
      BE_Transaction_AddSplit(t, s);
    }
  }
  // Books a transaction with every stored field set → its id.
  uint32_t book(const char *memo, std::initializer_list<SplitSpec> splits) {
    be::TransactionPtr t(BE_Transaction_new());
    BE_Transaction_SetMemo(t.get(), memo);
    BE_Transaction_SetDate(t.get(), brindortest::date("20240315").get());
    BE_Transaction_SetValutaDate(t.get(), brindortest::date("20240316").get());
    BE_Transaction_SetCheckNumber(t.get(), "017");
    BE_Transaction_SetReceipt(t.get(), "R-9");
    BE_Transaction_SetFlags(t.get(), 5);
    BE_Transaction_SetStatementId(t.get(), 12);
    BE_Transaction_SetOwnerType(t.get(), 2);
    BE_Transaction_SetOwnerId(t.get(), 34);
    addSplits(t.get(), splits);
    EXPECT_EQ(0, BE_Book_ApplyTransaction(book_.get(), t.get(), nullptr, 1));
    return BE_Transaction_GetId(t.get());
  }
  be::TransactionPtr stored(uint32_t id) {
    BE_TRANSACTION *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, id, &raw));
    be::TransactionPtr t(raw);
    be::SplitListPtr splits(BE_Split_List_new());
    const std::string query = "$transactionId==" + std::to_string(id);
    EXPECT_EQ(0, BE_Book_QuerySplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, 0, query.c_str(), splits.get()));
    while (BE_SPLIT *s = BE_Split_List_First(splits.get())) {
      BE_Split_List_Del(s);
      BE_Transaction_AddSplit(t.get(), s);
    }
    return t;
  }

  // Every stored field of the transaction and of its splits as text, with the object ids.
  static std::vector<std::string> fields(const BE_TRANSACTION *t) {
    std::vector<std::string> out;
    auto add = [&out](STV_COLUMN_LIST *columns, uint32_t dbId, auto toObject) {
      stv::ColumnListPtr list(columns);
      stv::ObjectPtr object(STV_Object_new(0, 0, static_cast<int>(STV_Column_List_GetCount(list.get()))));
      EXPECT_EQ(0, toObject(object.get()));
      out.push_back("dbId " + std::to_string(dbId));
      for (int i = 0; i < static_cast<int>(STV_Column_List_GetCount(list.get())); i++) {
        const char *text = nullptr;
        STV_Object_GetFieldString(object.get(), i, &text);
        out.push_back(text ? text : "<unset>");
      }
    };
    add(BE_Transaction_CreateColumnList(), BE_Transaction_GetDbId(t),
        [t](STV_OBJECT *o) { return BE_Transaction_toObject(t, o); });
    const BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(t);
    for (const BE_SPLIT *s = splits ? BE_Split_List_First(splits) : nullptr; s; s = BE_Split_List_Next(s))
      add(BE_Split_CreateColumnList(), BE_Split_GetDbId(s), [s](STV_OBJECT *o) { return BE_Split_toObject(s, o); });
    return out;
  }

  uint32_t eur_ = 0;
  std::vector<uint32_t> accounts_;
};

TEST_F(JournalReadTest, OneWholeTransactionPerTransactionOfTheAccountInIdOrder) {
  const uint32_t plain = book("plain", {{0, "-50", "out"}, {1, "50", "in"}});
  const uint32_t later = book("later on giro", {{2, "-10", "a"}, {1, "10", "b"}});
  const uint32_t twice = book("twice on giro", {{0, "-5", "x"}, {0, "5", "y"}});
  const uint32_t three = book("three", {{0, "-100", "p"}, {1, "60", "q"}, {2, "40", "r"}});
  book("elsewhere", {{1, "-1", "e"}, {2, "1", "f"}});
  // A giro split added to an older transaction: the account's splits are no longer stored in
  // the order of their transactions.
  be::TransactionPtr old = stored(later);
  be::TransactionPtr changed(BE_Transaction_dup(old.get()));
  addSplits(changed.get(), {{0, "0", "added"}});
  ASSERT_EQ(0, BE_Book_ApplyTransaction(book_.get(), changed.get(), old.get(), 1));

  const struct {
    uint32_t id;
    bool several;
  } expected[] = {{plain, false}, {later, true}, {twice, false}, {three, true}};
  // Whole, and cut into parts: then the added split comes in a later part than its
  // transaction's first split on the account.
  for (auto [parts, minSplitsPerPart] : {std::pair{1u, 1u}, std::pair{32u, 1u}, std::pair{2u, 2u}}) {
    be::TransactionListPtr read(BE_Transaction_List_new());
    int queries = 0;
    ASSERT_EQ(0, fmReadAccountJournalInParts(book_.get(), accounts_[0], read.get(), &queries, parts, minSplitsPerPart));
    EXPECT_EQ(1, queries);
    const BE_TRANSACTION *t = BE_Transaction_List_First(read.get());
    for (const auto &e : expected) {
      ASSERT_NE(nullptr, t) << e.id << " in " << parts;
      EXPECT_EQ(e.id, BE_Transaction_GetId(t)) << parts;
      EXPECT_EQ(e.several, (BE_Transaction_GetRuntimeFlags(t) & BE_TRANSACTION_RTFLAGS_MULTISPLIT) != 0)
          << e.id << " in " << parts;
      // The rows are written back on an in-place edit: every stored field and split is there.
      EXPECT_EQ(fields(stored(e.id).get()), fields(t)) << e.id << " in " << parts;
      t = BE_Transaction_List_Next(t);
    }
    EXPECT_EQ(nullptr, t) << parts;
  }
}

TEST_F(JournalReadTest, AnAccountWithoutSplitsGivesNothingAndAddsToWhatOutHolds) {
  book("plain", {{0, "-50", "out"}, {1, "50", "in"}});
  be::TransactionListPtr read(BE_Transaction_List_new());
  ASSERT_EQ(0, fmReadAccountJournal(book_.get(), accounts_[2], read.get(), nullptr));
  EXPECT_EQ(0u, BE_Transaction_List_GetCount(read.get()));
  ASSERT_EQ(0, fmReadAccountJournal(book_.get(), accounts_[1], read.get(), nullptr));
  ASSERT_EQ(0, fmReadAccountJournal(book_.get(), accounts_[0], read.get(), nullptr));
  EXPECT_EQ(2u, BE_Transaction_List_GetCount(read.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, fmReadAccountJournal(nullptr, accounts_[0], read.get(), nullptr));
  EXPECT_EQ(2u, BE_Transaction_List_GetCount(read.get()));
}

// Once a journal large enough to be read in parts is freed, the record pools' empty blocks go
// back to the system; after a smaller one they stay for the next read.
TEST(JournalFreed, GivesTheEmptyBlocksBackAfterALargeJournalOnly) {
  const struct {
    std::size_t transactions;
    bool givenBack;
  } cases[] = {{0, false}, {8191, false}, {8192, true}, {806000, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.transactions);
    velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
    std::vector<void *> rooms;
    for (int i = 0; i < 20000; i++) rooms.push_back(pool.allocate(256));
    for (void *room : rooms) pool.release(room);
    const std::size_t held = velk::RoomPool::reservedBytes();
    fmJournalFreed(c.transactions);
    if (c.givenBack)
      EXPECT_LE(velk::RoomPool::reservedBytes() + (std::size_t(4) << 20), held);
    else
      EXPECT_EQ(held, velk::RoomPool::reservedBytes());
  }
}

// A journal of count transactions of two splits each, made in memory.
be::TransactionListPtr madeJournal(std::size_t count) {
  be::TransactionListPtr journal(BE_Transaction_List_new());
  for (std::size_t i = 0; i < count; i++) {
    BE_TRANSACTION *t = BE_Transaction_new();
    BE_Transaction_SetId(t, static_cast<uint32_t>(i + 1));
    BE_Transaction_SetMemo(t, "Payment");
    for (const char *amount : {"-12.50", "12.50"}) {
      BE_SPLIT *s = BE_Split_new();
      BE_Split_SetAmount(s, value(amount).get());
      BE_Transaction_AddSplit(t, s);
    }
    BE_Transaction_List_Add(t, journal.get());
  }
  return journal;
}

// Freeing a journal gives its count and frees every record, a large one on several threads;
// a record the caller still references survives whole, in no list.
TEST(FreeJournal, FreesEveryRecordAndKeepsThoseStillReferenced) {
  for (std::size_t count : {std::size_t(0), std::size_t(100), std::size_t(20000)}) {
    SCOPED_TRACE(count);
    be::TransactionListPtr journal = madeJournal(count);
    std::vector<BE_TRANSACTION *> kept;
    for (BE_TRANSACTION *t = BE_Transaction_List_First(journal.get()); t; t = BE_Transaction_List_Next(t))
      if (BE_Transaction_GetId(t) % 5000 == 1) {
        BE_Transaction_Attach(t);
        kept.push_back(t);
      }
    EXPECT_EQ(count, fmFreeJournal(journal));
    EXPECT_EQ(nullptr, journal.get());
    be::TransactionListPtr other(BE_Transaction_List_new());
    for (BE_TRANSACTION *t : kept) {
      EXPECT_EQ(0u, (BE_Transaction_GetId(t) - 1) % 5000);
      EXPECT_STREQ("Payment", BE_Transaction_GetMemo(t));
      const BE_SPLIT *s = BE_Split_List_First(BE_Transaction_GetSplitList(t));
      ASSERT_NE(nullptr, s);
      EXPECT_DOUBLE_EQ(-12.5, STV_Value_GetValueAsDouble(BE_Split_GetAmount(s)));
      EXPECT_EQ(2u, BE_Split_List_GetCount(BE_Transaction_GetSplitList(t)));
      BE_Transaction_List_Add(t, other.get());  // in no list any more
    }
    EXPECT_EQ(kept.size(), BE_Transaction_List_GetCount(other.get()));
  }
  be::TransactionListPtr none;
  EXPECT_EQ(0u, fmFreeJournal(none));
}

// A large journal freed on several threads lets the memory go back once freed: no thread of
// the free still runs, which would keep the pools' empty blocks.
TEST(FreeJournal, EmptyBlocksGoBackOnceALargeJournalIsFreed) {
  velk::RoomPool pool(velk::RoomPool::Mode::Blocks);
  std::vector<void *> rooms;
  for (int i = 0; i < 20000; i++) rooms.push_back(pool.allocate(256));
  for (void *room : rooms) pool.release(room);
  const std::size_t held = velk::RoomPool::reservedBytes();
  be::TransactionListPtr journal = madeJournal(20000);
  fmJournalFreed(fmFreeJournal(journal));
  EXPECT_LE(velk::RoomPool::reservedBytes() + (std::size_t(4) << 20), held);
}

}  // namespace
