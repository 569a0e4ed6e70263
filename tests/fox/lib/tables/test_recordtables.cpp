// What the four record tables (statements, transactions, splits, item lines) share, run over
// each of them: typed columns, the row store with its growth and cuts, the list transfer
// modes in and out; and over the tables with such cells, the memo cell's line breaks, the
// cells reached and edited by keys alone, and the partner cell refusing an unknown partner.
#include <string>
#include <vector>

#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>

#include <editors/ff_partneredit.h>
#include <tables/ff_itemtable.h>
#include <tables/ff_splittable.h>
#include <tables/ff_statementtable.h>
#include <tables/ff_transactiontable.h>

#include "table_fixture.h"

namespace {

using brindortest::text;

// A table and its calls in its own words: Holder and ListHolder hold one record and one list of
// its records; the rest are the record's new, id setter and getter and the table's methods.
template <class T, class Holder, class ListHolder, auto NewRecord, auto NewList, auto SetId, auto GetId, auto Add,
          auto AddList, auto Get, auto Current, auto Selected, auto Remove>
struct Kind {
  using Table = T;
  using Record = typename T::Record;
  using List2 = typename T::List2;
  using Fns = typename T::ListFns;
  using RecordPtr = Holder;
  using ListPtr = ListHolder;
  static constexpr auto newRecord = NewRecord;
  static constexpr auto newList = NewList;
  static constexpr auto setId = SetId;
  static constexpr auto getId = GetId;
  static constexpr auto add = Add;
  static constexpr auto addList = AddList;
  static constexpr auto get = Get;
  static constexpr auto current = Current;
  static constexpr auto selected = Selected;
  static constexpr auto remove = Remove;
};

using StatementKind =
    Kind<FF_StatementTable, be::StatementPtr, be::StatementList2Ptr, BE_Statement_new, BE_Statement_List2_new,
         BE_Statement_SetId, BE_Statement_GetId, &FF_StatementTable::addStatement, &FF_StatementTable::addStatements,
         &FF_StatementTable::getStatement, &FF_StatementTable::getCurrentStatement,
         &FF_StatementTable::getSelectedStatements, &FF_StatementTable::removeStatement>;
using TransactionKind = Kind<FF_TransactionTable, be::TransactionPtr, be::TransactionList2Ptr, BE_Transaction_new,
                             BE_Transaction_List2_new, BE_Transaction_SetId, BE_Transaction_GetId,
                             &FF_TransactionTable::addTransaction, &FF_TransactionTable::addTransactions,
                             &FF_TransactionTable::getTransaction, &FF_TransactionTable::getCurrentTransaction,
                             &FF_TransactionTable::getSelectedTransactions, &FF_TransactionTable::removeTransaction>;
using SplitKind = Kind<FF_SplitTable, be::SplitPtr, be::SplitList2Ptr, BE_Split_new, BE_Split_List2_new, BE_Split_SetId,
                       BE_Split_GetId, &FF_SplitTable::addSplit, &FF_SplitTable::addSplits, &FF_SplitTable::getSplit,
                       &FF_SplitTable::getCurrentSplit, &FF_SplitTable::getSelectedSplits, &FF_SplitTable::removeSplit>;
using ItemKind = Kind<FF_ItemTable, be::ItemPtr, be::ItemList2Ptr, BE_Item_new, BE_Item_List2_new, BE_Item_SetId,
                      BE_Item_GetId, &FF_ItemTable::addItem, &FF_ItemTable::addItems, &FF_ItemTable::getItem,
                      &FF_ItemTable::getCurrentItem, &FF_ItemTable::getSelectedItems, &FF_ItemTable::removeItem>;

// The table with a column of every type it knows, in type order.
template <class K>
class RecordTableTest : public tablestest::TableTest {
protected:
  using Table = typename K::Table;
  using Record = typename K::Record;
  using Fns = typename K::Fns;

  void SetUp() override {
    TableTest::SetUp();
    table = new Table(window_, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    for (int type = 1; type < Table::COLUMN_TYPE_COUNT; type++) table->addColumn(type, 60);
    known = table->getNumHeaders();
    show(table);
  }
  // The column of a type (-1: none).
  int col(int type) const {
    for (int c = 0; c < table->getNumHeaders(); c++)
      if (table->getColumnType(c) == type) return c;
    return -1;
  }
  static Record *record(uint32_t id) {
    Record *r = K::newRecord();
    K::setId(r, id);
    return r;
  }
  void add(uint32_t id) { (table->*K::add)(record(id)); }
  Record *at(int row) const { return (table->*K::get)(row); }
  uint32_t idAt(int row) const { return at(row) ? K::getId(at(row)) : 0; }
  // The records of a list, in list order.
  static std::vector<Record *> records(typename K::List2 *list) {
    std::vector<Record *> out;
    ffForEachInList(list, Fns::forEach, [&](Record *r) { out.push_back(r); });
    return out;
  }

  Table *table = nullptr;
  int known = 0;
};

using Kinds = ::testing::Types<StatementKind, TransactionKind, SplitKind, ItemKind>;
TYPED_TEST_SUITE(RecordTableTest, Kinds);

TYPED_TEST(RecordTableTest, ColumnsComeOnlyForKnownTypesAndAtMostThirtyOne) {
  auto *table = this->table;
  using Table = typename TestFixture::Table;
  const int memoLike = table->getColumnType(0);
  EXPECT_NE(0, memoLike);
  for (int type : {0, -1, int(Table::COLUMN_TYPE_COUNT)}) table->addColumn(type, 50);
  EXPECT_EQ(this->known, table->getNumHeaders());
  for (int i = 0; i < 40; i++) table->addColumn(memoLike, 20);
  EXPECT_EQ(31, table->getNumHeaders());
  EXPECT_EQ(memoLike, table->getColumnType(30));
  EXPECT_EQ(0, table->getColumnType(31));
  EXPECT_EQ(0, table->getColumnType(32));
  EXPECT_EQ(0, table->getColumnType(-1));
}

TYPED_TEST(RecordTableTest, RowStoreGrowsInStepsAndFreesWhatItCuts) {
  auto *table = this->table;
  for (uint32_t id = 1; id <= 255; id++) this->add(id);
  EXPECT_EQ(256, table->getRowCapacity());
  this->add(256);
  EXPECT_EQ(512, table->getRowCapacity());
  EXPECT_EQ(256, table->getNumberOfRows());
  EXPECT_EQ(256u, this->idAt(255));

  table->clearItems();
  EXPECT_EQ(0, table->getNumberOfRows());
  EXPECT_EQ(this->known, table->getNumHeaders());  // the columns stay for the next reload
  this->add(1);
  this->add(2);
  table->setNumberOfRows(5);
  EXPECT_EQ(5, table->getNumberOfRows());
  EXPECT_EQ(nullptr, this->at(3));
  EXPECT_EQ("<null>", this->cell(table, 4, 0));
  EXPECT_EQ(nullptr, table->getEditor(4, 0));
  table->setNumberOfRows(1);
  EXPECT_EQ(1, table->getNumberOfRows());
  EXPECT_EQ(nullptr, this->at(1));

  this->add(2);
  this->add(3);
  for (int row : {3, -1}) (table->*TypeParam::remove)(row);
  EXPECT_EQ(3, table->getNumberOfRows());
  (table->*TypeParam::remove)(0);
  EXPECT_EQ(2, table->getNumberOfRows());
  EXPECT_EQ(2u, this->idAt(0));
  EXPECT_EQ(3u, this->idAt(1));
  EXPECT_EQ(nullptr, this->at(2));
}

TYPED_TEST(RecordTableTest, ListModesHandOverPointersCopiesOrReferences) {
  using Fns = typename TestFixture::Fns;
  auto *table = this->table;
  typename TypeParam::ListPtr in(TypeParam::newList());
  typename TypeParam::RecordPtr shared(this->record(7));
  Fns::pushBack(in.get(), shared.get());
  (table->*TypeParam::addList)(in.get(), 1);  // a copy
  (table->*TypeParam::addList)(in.get(), 2);  // the same record with one more reference
  (table->*TypeParam::addList)(in.get(), 0);  // the pointer itself: the table takes the reference
  Fns::transfer(shared.get(), 2);             // a reference for the one mode 0 handed over
  ASSERT_EQ(3, table->getNumberOfRows());
  EXPECT_NE(shared.get(), this->at(0));
  EXPECT_EQ(7u, this->idAt(0));
  EXPECT_EQ(shared.get(), this->at(1));
  EXPECT_EQ(shared.get(), this->at(2));
  table->setCurrentItem(1, 0);
  EXPECT_EQ(shared.get(), (table->*TypeParam::current)());

  table->selectRows(0, 2);
  for (int mode : {0, 1, 2}) {
    typename TypeParam::ListPtr out(TypeParam::newList());
    (table->*TypeParam::selected)(out.get(), mode);
    const auto got = this->records(out.get());
    ASSERT_EQ(3u, got.size()) << mode;
    for (int row = 0; row < 3; row++) EXPECT_EQ(mode == 1, got[row] != this->at(row)) << mode << " row " << row;
    if (mode != 0)
      for (auto *r : got) typename TypeParam::RecordPtr drop(r);
  }
  (table->*TypeParam::remove)(0);
  EXPECT_EQ(shared.get(), this->at(0));
}

// A table with a memo cell: the record's memo getter and setter.
template <class K, auto GetMemo, auto SetMemo, int MemoType>
struct MemoKind : K {
  static constexpr auto getMemo = GetMemo;
  static constexpr auto setMemo = SetMemo;
  static constexpr int memoType = MemoType;
};

template <class K>
using MemoTableTest = RecordTableTest<K>;
using MemoKinds = ::testing::Types<
    MemoKind<StatementKind, BE_Statement_GetMemo, BE_Statement_SetMemo, FF_StatementTable::COLUMN_MEMO>,
    MemoKind<TransactionKind, BE_Transaction_GetMemo, BE_Transaction_SetMemo, FF_TransactionTable::COLUMN_MEMO>,
    MemoKind<SplitKind, BE_Split_GetMemo, BE_Split_SetMemo, FF_SplitTable::COLUMN_MEMO>>;
TYPED_TEST_SUITE(MemoTableTest, MemoKinds);

// A memo of two lines as a bank sends it (with either line break): Return on the untouched
// editor keeps it exactly, text typed at its end keeps the line break.
TYPED_TEST(MemoTableTest, MemoLinesSurviveTheCellEditor) {
  const int memo = this->col(TypeParam::memoType);
  for (const char *stored : {"MUELLER\nMiete November", "MUELLER\r\nMiete November"}) {
    SCOPED_TRACE(stored);
    this->table->clearItems();
    this->add(1);
    auto *r = this->at(0);
    TypeParam::setMemo(r, stored);
    this->typeIntoMemoCell(this->table, 0, memo, "");
    EXPECT_EQ(stored, text(TypeParam::getMemo(r)));
    this->typeIntoMemoCell(this->table, 0, memo, " 2026");
    EXPECT_EQ("MUELLER\nMiete November 2026", text(TypeParam::getMemo(r)));
  }
}

// Every cell is reached and edited by keys alone: the arrows move the cell cursor, a typed
// character opens the cell's editor with that character, Tab accepts and moves on to the next
// cell, Shift+Tab to the one before.
TYPED_TEST(MemoTableTest, CellsAreReachedAndEditedByKeysAlone) {
  auto *table = this->table;
  const int memo = this->col(TypeParam::memoType);
  ASSERT_LT(memo + 1, table->getNumHeaders());
  this->add(1);
  this->add(2);
  guitest::user::click(table, table->getHeader()->getItemOffset(memo) + 10, table->rowY(0) + 3);
  ASSERT_TRUE(guitest::user::waitForFocus(table));
  const struct {
    FXuint key;
    int row, col;
  } moves[] = {{KEY_Right, 0, memo + 1}, {KEY_Left, 0, memo}, {KEY_Down, 1, memo}, {KEY_Up, 0, memo}};
  for (const auto &m : moves) {
    guitest::user::key(m.key);
    EXPECT_EQ(m.row, table->getCurrentRow()) << m.key;
    EXPECT_EQ(m.col, table->getCurrentColumn()) << m.key;
  }
  EXPECT_FALSE(table->isEditing());

  guitest::user::type("Rent");
  ASSERT_TRUE(table->isEditing());
  guitest::user::key(KEY_Tab);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ("Rent", text(TypeParam::getMemo(this->at(0))));
  EXPECT_EQ(memo + 1, table->getCurrentColumn());

  guitest::user::key(KEY_Left);
  guitest::user::key(KEY_F2);
  ASSERT_TRUE(table->isEditing());
  guitest::user::key(KEY_End);
  guitest::user::type(" May");
  guitest::user::key(KEY_Tab, SHIFTMASK);
  EXPECT_FALSE(table->isEditing());
  EXPECT_EQ("Rent May", text(TypeParam::getMemo(this->at(0))));
  // Back from the first column is the last one of the row before (none before the first).
  EXPECT_EQ(memo > 0 ? memo - 1 : table->getNumHeaders() - 1, table->getCurrentColumn());
  EXPECT_EQ(0, table->getCurrentRow());
}

// Tab and Shift+Tab on a current cell whose editor is not open move to the next and the
// previous cell as from an open editor, so that what is typed next lands in the table.
TYPED_TEST(MemoTableTest, TabMovesBetweenCellsWithoutAnOpenEditor) {
  auto *table = this->table;
  const int memo = this->col(TypeParam::memoType);
  ASSERT_LT(memo + 1, table->getNumHeaders());
  this->add(1);
  guitest::user::click(table, table->getHeader()->getItemOffset(memo) + 10, table->rowY(0) + 3);
  ASSERT_TRUE(guitest::user::waitForFocus(table));
  ASSERT_FALSE(table->isEditing());
  guitest::user::key(KEY_Tab);
  EXPECT_EQ(memo + 1, table->getCurrentColumn());
  EXPECT_TRUE(table->hasFocus());
  guitest::user::key(KEY_Tab, SHIFTMASK);
  EXPECT_EQ(memo, table->getCurrentColumn());
  EXPECT_TRUE(table->hasFocus());
  guitest::user::key(KEY_Tab);
  guitest::user::key(KEY_Tab, SHIFTMASK);
  guitest::user::type("Rent");
  ASSERT_TRUE(table->isEditing());
  guitest::user::key(KEY_Return);
  EXPECT_EQ("Rent", text(TypeParam::getMemo(this->at(0))));
}

// A table with a partner cell: the record's partner id and runtime flags, and the flag an
// accepted edit sets.
template <class K, auto GetPartnerId, auto GetFlags, auto SetFlags, uint32_t Modified, int PartnerType>
struct PartnerKind : K {
  static constexpr auto getPartnerId = GetPartnerId;
  static constexpr auto getFlags = GetFlags;
  static constexpr auto setFlags = SetFlags;
  static constexpr uint32_t modified = Modified;
  static constexpr int partnerType = PartnerType;
};

template <class K>
using PartnerTableTest = RecordTableTest<K>;
using PartnerKinds = ::testing::Types<
    PartnerKind<StatementKind, BE_Statement_GetPartnerId, BE_Statement_GetRuntimeFlags, BE_Statement_SetRuntimeFlags,
                BE_STATEMENT_RTFLAGS_MODIFIED, FF_StatementTable::COLUMN_PARTNER>,
    PartnerKind<TransactionKind, BE_Transaction_GetPartnerId, BE_Transaction_GetRuntimeFlags,
                BE_Transaction_SetRuntimeFlags, BE_TRANSACTION_RTFLAGS_MODIFIED, FF_TransactionTable::COLUMN_PARTNER>>;
TYPED_TEST_SUITE(PartnerTableTest, PartnerKinds);

// The typed text must name a partner; an unknown one is refused and changes nothing, an
// empty or blank text removes the partner.
TYPED_TEST(PartnerTableTest, PartnerTextMustNameAPartner) {
  auto *table = this->table;
  this->add(1);
  auto *r = this->at(0);
  const int partner = this->col(TypeParam::partnerType);
  auto *picker = this->template open<FF_PartnerEdit>(table, 0, partner);
  ASSERT_NE(nullptr, picker);
  EXPECT_EQ("", std::string(picker->getText().text()));
  table->cancelInput(false);

  const struct {
    const char *typed;
    uint32_t id;
    const char *shown;
  } found[] = {{"gard", this->ids.garden, "Garden Supplies"}, {"miller", this->ids.miller, "Miller"}};
  for (const auto &f : found) {
    ASSERT_TRUE(this->enter(table, 0, partner, f.typed));
    EXPECT_EQ(f.id, TypeParam::getPartnerId(r)) << f.typed;
    EXPECT_EQ(f.shown, this->cell(table, 0, partner));
    EXPECT_EQ(TypeParam::modified, TypeParam::getFlags(r));
  }
  TypeParam::setFlags(r, 0);
  for (const char *unknown : {"Nobody Known", "Nobody"}) {
    foxtest::MessageBoxes boxes;
    ASSERT_TRUE(this->enter(table, 0, partner, unknown));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ("The input does not reference a known partner.", boxes.boxes()[0].text);
  }
  EXPECT_EQ(this->ids.miller, TypeParam::getPartnerId(r));
  EXPECT_EQ(0u, TypeParam::getFlags(r));

  for (const char *none : {"   ", ""}) {
    TypeParam::setFlags(r, 0);
    ASSERT_TRUE(this->enter(table, 0, partner, "miller"));
    ASSERT_TRUE(this->enter(table, 0, partner, none));
    EXPECT_EQ(0u, TypeParam::getPartnerId(r)) << "[" << none << "]";
    EXPECT_EQ(TypeParam::modified, TypeParam::getFlags(r));
  }
}

}  // namespace
