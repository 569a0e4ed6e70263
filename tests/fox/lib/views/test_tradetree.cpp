// The depot overview tree: the cell of every column type for shares, lots and trades (Sell,
// Buy and Unknown, colours of gains, the depot's name), the column limits, the rows of a
// node's children and the current node.
#include <string>
#include <vector>

#include <strovia/value.h>

#include <views/ff_tradetree.h>
#include <views/ff_valuecolumn.h>

#include "window_fixture.h"

namespace {

// These tests build depot nodes, add them to the tree and read the cells back as text and colour.
// A NodeSpec passes through node() to become a BE_SHAREINFO, addShareInfoTree() makes rows of it
// and its children, and cellOf() and rowOf() turn a row into Cells that can be compared. A row
// holds the pointer of its node, not a copy, so the nodes must live until clearItems() has removed
// the rows. Where addAllColumns() made the headers, a column's index is its type minus one.
constexpr FXColor kGreen = FXRGB(0, 128, 0);
constexpr FXColor kRed = FXRGB(255, 0, 0);
constexpr FXColor kNone = 0;  // drawn in the tree's text colour

// A text left null stands for a missing value, which is not the same as "0": the cell stays empty
// instead of showing 0.00.
struct NodeSpec {
  uint32_t id = 0;
  int type = BE_ShareInfoType_Share;
  const char *name = nullptr;
  const char *date = nullptr;
  const char *amount = nullptr;
  const char *price = nullptr;
  const char *fees = nullptr;
  const char *realized = nullptr;
  const char *unrealized = nullptr;
  const char *total = nullptr;
  const char *performance = nullptr;
  const char *current = nullptr;
  const char *depot = nullptr;
};

// The caller owns the node returned. Children that are linked below another node are passed on
// with release(), so that only the top node keeps an owner in the test.
be::ShareInfoPtr node(const NodeSpec &s) {
  be::ShareInfoPtr n(BE_ShareInfo_new());
  BE_SHAREINFO *p = n.get();
  BE_ShareInfo_SetId(p, s.id);
  BE_ShareInfo_SetType(p, s.type);
  BE_ShareInfo_SetName(p, s.name);
  BE_ShareInfo_SetDepotName(p, s.depot);
  BE_ShareInfo_SetCurrency(p, "EUR");
  if (s.date) BE_ShareInfo_SetDate(p, brindortest::date(s.date).get());
  // Pairs each amount of the spec with its setter. A new amount needs an entry here as well as a
  // field in NodeSpec, otherwise its text is silently dropped.
  const struct {
    const char *text;
    void (*set)(BE_SHAREINFO *, const STV_VALUE *);
  } values[] = {
      {s.amount, BE_ShareInfo_SetAmount},
      {s.price, BE_ShareInfo_SetPriceAmount},
      {s.fees, BE_ShareInfo_SetTotalFeesAmount},
      {s.realized, BE_ShareInfo_SetRealizedGain},
      {s.unrealized, BE_ShareInfo_SetUnrealizedGain},
      {s.total, BE_ShareInfo_SetTotalGain},
      {s.performance, BE_ShareInfo_SetPerformance},
      {s.current, BE_ShareInfo_SetCurrentValue},
  };
  // The setters also run for null texts, so every amount is set explicitly and none keeps what
  // BE_ShareInfo_new() gave it.
  for (const auto &v : values) v.set(p, brindortest::value(v.text).get());
  return n;
}

// The text of a cell and the colour it is drawn in (kNone: the tree's).
struct Cell {
  std::string text;
  FXColor colour = kNone;
  // The defaulted compare covers text and colour and lets whole rows be compared as vectors. An
  // expected cell written with its text alone therefore also demands that the cell has no colour
  // of its own.
  bool operator==(const Cell &) const = default;
};

Cell cellOf(const FXXBaseTreeItem *item, int col) {
  const FXXBaseTreeColumn *c = item->getColumn(col);
  Cell cell;
  // A null column fails both casts, just as a column of another class does, and gives "?". Such a
  // cell can then not pass for an empty one.
  if (auto *t = dynamic_cast<const FXXTextColumn *>(c))
    cell.text = t->getText().text();
  else if (auto *d = dynamic_cast<const FXXDateColumn *>(c))
    cell.text = d->getText().text();
  else
    cell.text = "?";
  // The colour counts only if the column is marked as having its own; without the mark kNone
  // stays, whatever getTextColor() would return.
  if (c && (c->getOpts() & FXXBASETREECOLUMN_OWN_COLOR)) cell.colour = c->getTextColor();
  return cell;
}

std::vector<Cell> rowOf(const FXXBaseTreeItem *item) {
  std::vector<Cell> cells;
  for (int i = 0; i < item->getNumColumns(); i++) cells.push_back(cellOf(item, i));
  return cells;
}

class TradeTreeTest : public foxtest::WidgetWindowTest<FF_TradeTree> {
protected:
  TradeTreeTest() : WidgetWindowTest("depot", 900, 300, 0, false) {}
  void addAllColumns() {
    // The loop includes its upper bound and adds the types in ascending order, which gives twelve
    // columns and the fixed distance of one between type and index.
    for (int type = FF_TradeTree::COLUMN_NAME; type <= FF_TradeTree::COLUMN_CURRENT_VALUE; type++)
      tree_->addColumn(type, 80);
    tree_->create();
  }
};

TEST_F(TradeTreeTest, EveryColumnTypeShowsItsFieldOfTheNode) {
  addAllColumns();
  ASSERT_EQ(12, tree_->getNumHeaders());
  EXPECT_EQ("Realized Gain/Loss", std::string(tree_->getHeaderText(6).text()));
  // Total gain 0 gets neither red nor green, while -7.25 is red and 40 green. For trades the sign
  // of the amount decides: -4 is Sell, 0 and 4 are Buy, and only a missing amount is Unknown.
  const struct {
    NodeSpec spec;
    std::vector<Cell> row;
  } cases[] = {
      // A share: gains and performance coloured by sign, fees and current value never.
      {{.id = 1,
        .name = "ACME Corp",
        .date = "20260301",
        .amount = "10",
        .price = "12.5",
        .fees = "-3",
        .realized = "-7.25",
        .unrealized = "40",
        .total = "0",
        .performance = "4.5",
        .current = "-1",
        .depot = "Main depot"},
       {{"ACME Corp"},
        {"2026/03/01"},
        {""},
        {"10.00"},
        {"12.50 EUR"},
        {"-3.00 EUR"},
        {"-7.25 EUR", kRed},
        {"40.00 EUR", kGreen},
        {"0.00 EUR"},
        {"Main depot"},
        {"4.50 %", kGreen},
        {"-1.00 EUR"}}},
      // A lot shows its name as the engine gives it; absent amounts give empty cells.
      {{.id = 2, .type = BE_ShareInfoType_Lot, .name = "2026-03-01", .performance = "-2"},
       {{"2026-03-01"}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {"-2.00 %", kRed}, {""}}},
      // Trades are named by their direction, whatever their name.
      {{.id = 3, .type = BE_ShareInfoType_Trade, .name = "x", .amount = "-4"},
       {{"Sell"}, {""}, {""}, {"-4.00"}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}}},
      {{.id = 4, .type = BE_ShareInfoType_Trade, .name = "x", .amount = "0"},
       {{"Buy"}, {""}, {""}, {"0.00"}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}}},
      {{.id = 5, .type = BE_ShareInfoType_Trade, .amount = "4"},
       {{"Buy"}, {""}, {""}, {"4.00"}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}}},
      {{.id = 6, .type = BE_ShareInfoType_Trade, .name = "x"},
       {{"Unknown"}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.spec.id);
    // The node belongs to this round of the loop and is freed at its end, so the row pointing to
    // it has to be cleared within the same round.
    be::ShareInfoPtr n = node(c.spec);
    FXXBaseTreeItem *item = tree_->addShareInfoTree(n.get(), nullptr);
    EXPECT_EQ(c.row, rowOf(item));
    EXPECT_EQ(n.get(), item->getData());
    EXPECT_EQ(static_cast<FXint>(c.spec.id), item->getId());
    tree_->clearItems();
  }
}

TEST_F(TradeTreeTest, ColumnsBeyondTheThirteenthAndUnknownTypesAreIgnored) {
  // 0 and 13 lie just outside the twelve types. An empty or null label is refused even with a
  // valid type.
  tree_->addColumn(0, 50);
  tree_->addColumn(13, 50);
  tree_->addColumn("", FF_TradeTree::COLUMN_NAME, 50);
  tree_->addColumn(nullptr, FF_TradeTree::COLUMN_NAME, 50);
  EXPECT_EQ(0, tree_->getNumHeaders());
  tree_->addColumn("Share", FF_TradeTree::COLUMN_NAME, 50);
  // Together with "Share" this makes fourteen attempts for thirteen places, so the last call is
  // ignored and index 12 holds the last depot column.
  for (int i = 0; i < 13; i++) tree_->addColumn(FF_TradeTree::COLUMN_DEPOT, 50);
  EXPECT_EQ(13, tree_->getNumHeaders());
  EXPECT_EQ(13, tree_->getColumnCount());
  EXPECT_EQ("Share", std::string(tree_->getHeaderText(0).text()));
  EXPECT_EQ(FF_TradeTree::COLUMN_DEPOT, tree_->getColumnType(12));
  // An index past the end gives 0, which addColumn() does not accept as a type, so it can't be
  // mistaken for a real column.
  EXPECT_EQ(0, tree_->getColumnType(13));
}

TEST_F(TradeTreeTest, ChildrenFollowTheirNodeAndTheCurrentNodeIsTheNearestRow) {
  addAllColumns();
  // The tree has three levels: the share, below it lots 2 and 5, and below lot 2 the trades 3 and
  // 4. The amounts 5 and -5 make these trades show as Buy and Sell.
  be::ShareInfoPtr share = node({.id = 1, .name = "ACME Corp"});
  BE_SHAREINFO *lot = node({.id = 2, .type = BE_ShareInfoType_Lot, .name = "2026-03-01"}).release();
  BE_ShareInfo_Tree2_AddChild(share.get(), lot);
  BE_ShareInfo_Tree2_AddChild(lot, node({.id = 3, .type = BE_ShareInfoType_Trade, .amount = "5"}).release());
  BE_ShareInfo_Tree2_AddChild(lot, node({.id = 4, .type = BE_ShareInfoType_Trade, .amount = "-5"}).release());
  BE_ShareInfo_Tree2_AddChild(share.get(),
                              node({.id = 5, .type = BE_ShareInfoType_Lot, .name = "2026-04-01"}).release());

  BE_GROUP *g = BE_Group_new();
  BE_Group_SetId(g, 9);
  BE_Group_SetName(g, "Shares");
  // The group keeps its owner here, and the folder made from it is cleared before that owner goes.
  be::GroupPtr group(g);
  FXXBaseTreeItem *folder = tree_->addGroup(g);
  FXXBaseTreeItem *top = tree_->addShareInfoTree(share.get(), folder);
  EXPECT_EQ(folder, top->getParent());
  std::vector<std::string> rows;
  // getBelow() walks down the rows level by level into the children before it goes on to the next
  // sibling. Only direct children of the share are indented, so Buy and Sell stand without spaces
  // because their parent is the lot.
  for (FXFoldingItem *i = top; i; i = i->getBelow())
    rows.push_back(std::string(static_cast<FXXBaseTreeItem *>(i)->getParent() == top ? "  " : "") +
                   cellOf(static_cast<FXXBaseTreeItem *>(i), 0).text);
  EXPECT_EQ((std::vector<std::string>{"ACME Corp", "  2026-03-01", "Buy", "Sell", "  2026-04-01"}), rows);

  // Neither an empty current item nor a folder row has a node, so both give null instead of a node
  // found elsewhere.
  tree_->setCurrentItem(nullptr);
  EXPECT_EQ(nullptr, tree_->getCurrentShareInfo());
  tree_->setCurrentItem(folder);
  EXPECT_EQ(nullptr, tree_->getCurrentShareInfo());
  tree_->setCurrentItem(tree_->getItemByTypeAndId(FF_GroupTree2::ITEM_TYPE_OBJECT, 4));
  EXPECT_EQ(4u, BE_ShareInfo_GetId(tree_->getCurrentShareInfo()));
  tree_->clearItems();
}

// Amount columns sort by value; a node without the amount counts as 0.
TEST_F(TradeTreeTest, AmountColumnsSortByValueWithAMissingAmountAsZero) {
  tree_->addColumn(FF_TradeTree::COLUMN_NAME, 80);
  tree_->addColumn(FF_TradeTree::COLUMN_PRICE, 80);
  tree_->create();
  // The vector keeps every node alive while the rows point to it. Growing it moves only the owning
  // pointers, not the nodes.
  std::vector<be::ShareInfoPtr> nodes;
  for (const NodeSpec &s :
       {NodeSpec{.id = 1, .name = "ten", .price = "10"}, NodeSpec{.id = 2, .name = "none"},
        NodeSpec{.id = 3, .name = "nine", .price = "9"}, NodeSpec{.id = 4, .name = "minus", .price = "-1"}}) {
    nodes.push_back(node(s));
    tree_->addShareInfoTree(nodes.back().get(), nullptr);
  }
  // sortByGuiSettings() takes column and direction from the header arrows, so the arrow must be
  // set first. The values sort as -1, missing as 0, 9, 10; as texts, 10 would come before 9.
  tree_->setHeaderArrowDir(1, TRUE);
  tree_->sortByGuiSettings();
  std::vector<std::string> order;
  for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext())
    order.push_back(cellOf(static_cast<FXXBaseTreeItem *>(i), 0).text);
  EXPECT_EQ((std::vector<std::string>{"minus", "none", "nine", "ten"}), order);
  tree_->clearItems();
}

// Rows make their cells and cells their texts only when first needed: the date and text
// columns still sort by their nodes (a node without date first), whichever column sorted before.
TEST_F(TradeTreeTest, DateAndTextColumnsSortByTheirNodes) {
  addAllColumns();
  std::vector<be::ShareInfoPtr> nodes;
  for (const NodeSpec &s : {NodeSpec{.id = 1, .name = "beta", .date = "20260301", .depot = "Main"},
                            NodeSpec{.id = 2, .name = "Alpha", .depot = "Other"},
                            NodeSpec{.id = 3, .name = "gamma", .date = "20250101", .depot = "Aside"}}) {
    nodes.push_back(node(s));
    tree_->addShareInfoTree(nodes.back().get(), nullptr);
  }
  // Each column gives a different order, so a sort that used the wrong column or did nothing would
  // be noticed. By depot, for example, Aside, Main, Other gives gamma, beta, Alpha.
  const struct {
    int type;
    std::vector<std::string> order;
  } cases[] = {
      {FF_TradeTree::COLUMN_DATE, {"Alpha", "gamma", "beta"}},
      {FF_TradeTree::COLUMN_NAME, {"Alpha", "beta", "gamma"}},
      {FF_TradeTree::COLUMN_DEPOT, {"gamma", "beta", "Alpha"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    // MAYBE removes the arrow from all other headers. Without it the arrow of the previous case
    // would stay and two columns would claim the sort.
    for (int col = 0; col < tree_->getNumHeaders(); col++)
      tree_->setHeaderArrowDir(col, col == c.type - 1 ? TRUE : MAYBE);
    tree_->sortByGuiSettings();
    // Cells are read only after the sort, so the first sort meets rows whose cells this test has
    // not touched.
    std::vector<std::string> order;
    for (FXFoldingItem *i = tree_->getFirstItem(); i; i = i->getNext())
      order.push_back(cellOf(static_cast<FXXBaseTreeItem *>(i), 0).text);
    EXPECT_EQ(c.order, order);
  }
  tree_->clearItems();
}

// A cell drawn before anything read it draws its text in the colour of its sign: red and
// green gains, an amount in the tree's text colour.
TEST_F(TradeTreeTest, CellsDrawnBeforeBeingReadShowTheColourOfTheirSign) {
  addAllColumns();
  be::ShareInfoPtr n = node({.id = 1, .name = "ACME Corp", .amount = "10", .realized = "-7.25", .unrealized = "40"});
  FXXBaseTreeItem *item = tree_->addShareInfoTree(n.get(), nullptr);
  const struct {
    int type;
    FXColor colour;
  } cases[] = {
      {FF_TradeTree::COLUMN_REALIZED_GAIN, kRed},
      {FF_TradeTree::COLUMN_UNREALIZED_GAIN, kGreen},
      {FF_TradeTree::COLUMN_NUM, tree_->getTextColor()},
  };
  // Drops the alpha part, so that a pixel and a colour constant compare by red, green and blue
  // alone.
  const auto rgb = [](FXColor c) { return FXRGB(FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c)); };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    // IMAGE_KEEP keeps the pixels on the client side, where getPixel() reads them, and IMAGE_OWNED
    // makes the image free them.
    FXImage picture(guitest::app(), nullptr, IMAGE_KEEP | IMAGE_OWNED, 120, 24);
    picture.create();
    {
      // The inner block ends the drawing context before restore() fetches the drawn pixels from
      // the display.
      FXDCWindow dc(&picture);
      dc.setForeground(FXRGB(255, 255, 255));
      dc.fillRectangle(0, 0, 120, 24);
      // The cell is drawn directly, without asking for its text before, since cellOf() would
      // already make the text.
      item->getColumn(c.type - 1)->draw(tree_, item, dc, 0, 0, 120, 24);
    }
    picture.restore();
    // One pixel of the exact colour is enough; smoothed edges of the letters may mix it with the
    // white ground.
    int pixels = 0;
    for (FXint y = 0; y < picture.getHeight(); y++)
      for (FXint x = 0; x < picture.getWidth(); x++) pixels += rgb(picture.getPixel(x, y)) == rgb(c.colour);
    EXPECT_GT(pixels, 0);
  }
  tree_->clearItems();
}

}  // namespace
