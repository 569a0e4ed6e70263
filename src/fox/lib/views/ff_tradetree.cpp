#include "views/ff_tradetree.h"

#include <iterator>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/roompool.h>

#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include "views/ff_valuecolumn.h"

namespace {

// Gains and performance are green above zero and red below; other amounts keep the text colour.
constexpr FXuint kAmountOpts = FXXBASETREECOLUMN_NUMBER;
constexpr FXuint kGainOpts = FXXBASETREECOLUMN_NUMBER | FF_VALUECOLUMN_GREEN_POSITIVE | FF_VALUECOLUMN_RED_NEGATIVE;

// What a column shows of its node.
enum class Shows { Name, Date, Nothing, Depot, Amount };
// The unit written after an amount.
enum class Unit { None, Currency, Percent };

struct ColumnSpec {
  const char *header;  // key, translated when the column is added
  Shows shows;
  STV_VALUE *(*amount)(const BE_SHAREINFO *);  // Shows::Amount only
  Unit unit;
  FXuint opts;
};

// The columns by type (index 0 names no type).
constexpr ColumnSpec kColumns[] = {
    {nullptr, Shows::Nothing, nullptr, Unit::None, FXXBASETREECOLUMN_TEXT},
    {FF_N_("Name"), Shows::Name, nullptr, Unit::None, FXXBASETREECOLUMN_TEXT},
    {FF_N_("Date"), Shows::Date, nullptr, Unit::None, FXXBASETREECOLUMN_TEXT},
    {FF_N_("Type"), Shows::Nothing, nullptr, Unit::None, FXXBASETREECOLUMN_TEXT},
    {FF_N_("Num"), Shows::Amount, BE_ShareInfo_GetAmount, Unit::None, kAmountOpts},
    {FF_N_("Price/Unit"), Shows::Amount, BE_ShareInfo_GetPriceAmount, Unit::Currency, kAmountOpts},
    {FF_N_("Fees"), Shows::Amount, BE_ShareInfo_GetTotalFeesAmount, Unit::Currency, kAmountOpts},
    {FF_N_("Realized Gain/Loss"), Shows::Amount, BE_ShareInfo_GetRealizedGain, Unit::Currency, kGainOpts},
    {FF_N_("Unrealized Gain/Loss"), Shows::Amount, BE_ShareInfo_GetUnrealizedGain, Unit::Currency, kGainOpts},
    {FF_N_("Total Gain/Loss"), Shows::Amount, BE_ShareInfo_GetTotalGain, Unit::Currency, kGainOpts},
    {FF_N_("Depot"), Shows::Depot, nullptr, Unit::None, FXXBASETREECOLUMN_TEXT},
    {FF_N_("Performance"), Shows::Amount, BE_ShareInfo_GetPerformance, Unit::Percent, kGainOpts},
    {FF_N_("Current Value"), Shows::Amount, BE_ShareInfo_GetCurrentValue, Unit::Currency, kAmountOpts},
};
static_assert(std::size(kColumns) == FF_TradeTree::COLUMN_CURRENT_VALUE + 1);

bool knownType(int type) { return type >= FF_TradeTree::COLUMN_NAME && type <= FF_TradeTree::COLUMN_CURRENT_VALUE; }

// A trade is named by its direction; the other nodes by their own name (a lot's name is its
// opening date as the engine gives it).
const char *nodeName(const BE_SHAREINFO *node) {
  if (BE_ShareInfo_GetType(node) != BE_ShareInfoType_Trade) return BE_ShareInfo_GetName(node);
  const STV_VALUE *amount = BE_ShareInfo_GetAmount(node);
  if (!amount) return FF_Tr("Unknown");
  return STV_Value_IsNegative(amount) ? FF_Tr("Sell") : FF_Tr("Buy");
}

const char *orEmpty(const char *text) { return text ? text : ""; }

// The cell of one column of a node's row. It reads the node (which outlives the row) and
// makes its text, and a gain's colour from the amount's sign, only when the text is first
// drawn, compared or read, so that filling thousands of rows formats only those a user gets
// to see.
class ShareInfoCell : public FXXTextColumn {
public:
  // A depot of thousands of rows makes and frees nine cells a row at every rebuild.
  static void *operator new(size_t size) { return pool.allocate(size); }
  static void operator delete(void *room) { pool.release(room); }

  ShareInfoCell(const BE_SHAREINFO *node, int type)
      : FXXTextColumn(FXString(), kColumns[type].opts), node(node), spec(kColumns[type]) {}

  // Made at the first call (drawing reads the text before the colour); cells are made by new
  // only, never as const objects.
  const FXString &getText() const override {
    if (!made) const_cast<ShareInfoCell *>(this)->make();
    return text;
  }

  // Amounts by value (a missing one as 0) and dates in order with a missing date first, each
  // 0 against a cell of another column; texts as text.
  int compareTo(const FXXBaseTreeColumn *other) const override {
    auto *o = dynamic_cast<const ShareInfoCell *>(other);
    switch (spec.shows) {
    case Shows::Amount: {
      if (!o || o->spec.shows != Shows::Amount) return 0;
      const double a = sortValue(), b = o->sortValue();
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    case Shows::Date: {
      if (!o || o->spec.shows != Shows::Date) return 0;
      const VELK_DATE *a = BE_ShareInfo_GetDate(node), *b = BE_ShareInfo_GetDate(o->node);
      if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
      return VELK_Date_Compare(a, b);
    }
    default: return FXXTextColumn::compareTo(other);
    }
  }

private:
  const STV_VALUE *amount() const { return spec.amount ? spec.amount(node) : nullptr; }

  double sortValue() const {
    const STV_VALUE *v = amount();
    return v ? STV_Value_GetValueAsDouble(v) : 0;
  }

  void make() {
    made = true;
    switch (spec.shows) {
    case Shows::Name: text = orEmpty(nodeName(node)); return;
    case Shows::Date: text = ffDateText(BE_ShareInfo_GetDate(node)); return;
    case Shows::Depot: text = orEmpty(BE_ShareInfo_GetDepotName(node)); return;
    case Shows::Nothing: return;
    case Shows::Amount: break;
    }
    const STV_VALUE *v = amount();
    if (!v) return;
    if (const FXColor colour = ffValueCellColour(v, opts)) {
      setTextColor(colour);
      opts |= FXXBASETREECOLUMN_OWN_COLOR;
    }
    const char *unit = spec.unit == Unit::Currency  ? BE_ShareInfo_GetCurrency(node)
                       : spec.unit == Unit::Percent ? "%"
                                                    : nullptr;
    text = ffValueCellText(v, unit, opts);
  }

  const BE_SHAREINFO *node;
  const ColumnSpec &spec;
  FXString text;
  bool made = false;

  static velk::RoomPool pool;
};

velk::RoomPool ShareInfoCell::pool;

// A node's row. Its cells are made when one is first asked for (the row drawn, sorted by a
// column or read), so that a rebuild makes one object for each of the thousands of rows
// nobody looks at.
class ShareInfoItem : public FXXBaseTreeItem {
public:
  static void *operator new(size_t size) { return pool.allocate(size); }
  static void operator delete(void *room) { pool.release(room); }

  ShareInfoItem(const FF_TradeTree *tree, BE_SHAREINFO *node)
      : FXXBaseTreeItem(FF_GroupTree2::ITEM_TYPE_OBJECT, static_cast<FXint>(BE_ShareInfo_GetId(node)), node),
        tree(tree),
        cellCount(tree->getColumnCount()) {}

  // Made at the first call; items are made by new only, never as const objects.
  FXXBaseTreeColumn *getColumn(FXint i) const override {
    if (!made) const_cast<ShareInfoItem *>(this)->makeCells();
    return FXXBaseTreeItem::getColumn(i);
  }
  FXint getNumColumns() const override { return cellCount; }

private:
  void makeCells() {
    made = true;
    reserveColumns(cellCount);
    for (int i = 0; i < cellCount; i++)
      appendColumn(new ShareInfoCell(static_cast<const BE_SHAREINFO *>(getData()), tree->getColumnType(i)));
  }

  const FF_TradeTree *tree;
  int cellCount;
  bool made = false;

  static velk::RoomPool pool;
};

velk::RoomPool ShareInfoItem::pool;

}  // namespace

FXIMPLEMENT(FF_TradeTree, FF_GroupTree2, nullptr, 0)

FF_TradeTree::FF_TradeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h)
    : FF_GroupTree2(p, tgt, sel, opts, x, y, w, h) {}

FF_TradeTree::~FF_TradeTree() = default;

void FF_TradeTree::addColumn(int type, int width) {
  if (knownType(type)) addColumn(FF_Tr(kColumns[type].header), type, width);
}

void FF_TradeTree::addColumn(const char *header, int type, int width) {
  if (!knownType(type) || !header || !*header || columnCount >= MAX_COLUMNS) return;
  appendHeader(header, nullptr, width);
  columnTypes[columnCount++] = type;
}

FXXBaseTreeItem *FF_TradeTree::addShareInfoTree(BE_SHAREINFO *node, FXXBaseTreeItem *parent) {
  auto *item = new ShareInfoItem(this, node);
  appendItem(parent, item);
  for (BE_SHAREINFO *child = BE_ShareInfo_Tree2_GetFirstChild(node); child; child = BE_ShareInfo_Tree2_GetNext(child))
    addShareInfoTree(child, item);
  return item;
}

BE_SHAREINFO *FF_TradeTree::getCurrentShareInfo() const {
  for (FXFoldingItem *it = getCurrentItem(); it; it = it->getParent())
    if (void *node = itemData(it, ITEM_TYPE_OBJECT)) return static_cast<BE_SHAREINFO *>(node);
  return nullptr;
}
