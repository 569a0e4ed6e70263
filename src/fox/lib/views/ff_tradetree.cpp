#include "views/ff_tradetree.h"

#include <iterator>

#include <strovia/value.h>

#include <app/ff_tr.h>
#include "views/ff_valuecolumn.h"

namespace {

// Gains and performance are green above zero and red below; other amounts keep the text colour.
constexpr FXuint kAmountOpts = FXXBASETREECOLUMN_NUMBER;
constexpr FXuint kGainOpts = FXXBASETREECOLUMN_NUMBER | FF_VALUECOLUMN_GREEN_POSITIVE | FF_VALUECOLUMN_RED_NEGATIVE;

// Header keys by column type (index 0 names no type).
constexpr const char *kHeaders[] = {
    nullptr,
    FF_N_("Name"),
    FF_N_("Date"),
    FF_N_("Type"),
    FF_N_("Num"),
    FF_N_("Price/Unit"),
    FF_N_("Fees"),
    FF_N_("Realized Gain/Loss"),
    FF_N_("Unrealized Gain/Loss"),
    FF_N_("Total Gain/Loss"),
    FF_N_("Depot"),
    FF_N_("Performance"),
    FF_N_("Current Value"),
};
static_assert(std::size(kHeaders) == FF_TradeTree::COLUMN_CURRENT_VALUE + 1);

bool knownType(int type) { return type >= FF_TradeTree::COLUMN_NAME && type <= FF_TradeTree::COLUMN_CURRENT_VALUE; }

// A trade is named by its direction; the other nodes by their own name (a lot's name is its
// opening date as the engine gives it).
const char *nodeName(const BE_SHAREINFO *node) {
  if (BE_ShareInfo_GetType(node) != BE_ShareInfoType_Trade) return BE_ShareInfo_GetName(node);
  const STV_VALUE *amount = BE_ShareInfo_GetAmount(node);
  if (!amount) return FF_Tr("Unknown");
  return STV_Value_IsNegative(amount) ? FF_Tr("Sell") : FF_Tr("Buy");
}

FXXBaseTreeColumn *nodeCell(int type, const BE_SHAREINFO *node) {
  const char *currency = BE_ShareInfo_GetCurrency(node);
  switch (type) {
  case FF_TradeTree::COLUMN_NAME: return new FXXTextColumn(nodeName(node));
  case FF_TradeTree::COLUMN_DATE: return new FXXDateColumn(BE_ShareInfo_GetDate(node), FF_Tr("YYYY/MM/DD"));
  case FF_TradeTree::COLUMN_TYPE: return new FXXTextColumn("");
  case FF_TradeTree::COLUMN_NUM: return new FF_ValueColumn(BE_ShareInfo_GetAmount(node), nullptr, kAmountOpts);
  case FF_TradeTree::COLUMN_PRICE: return new FF_ValueColumn(BE_ShareInfo_GetPriceAmount(node), currency, kAmountOpts);
  case FF_TradeTree::COLUMN_FEES:
    return new FF_ValueColumn(BE_ShareInfo_GetTotalFeesAmount(node), currency, kAmountOpts);
  case FF_TradeTree::COLUMN_REALIZED_GAIN:
    return new FF_ValueColumn(BE_ShareInfo_GetRealizedGain(node), currency, kGainOpts);
  case FF_TradeTree::COLUMN_UNREALIZED_GAIN:
    return new FF_ValueColumn(BE_ShareInfo_GetUnrealizedGain(node), currency, kGainOpts);
  case FF_TradeTree::COLUMN_TOTAL_GAIN: return new FF_ValueColumn(BE_ShareInfo_GetTotalGain(node), currency, kGainOpts);
  case FF_TradeTree::COLUMN_DEPOT: return new FXXTextColumn(BE_ShareInfo_GetDepotName(node));
  case FF_TradeTree::COLUMN_PERFORMANCE: return new FF_ValueColumn(BE_ShareInfo_GetPerformance(node), "%", kGainOpts);
  default: return new FF_ValueColumn(BE_ShareInfo_GetCurrentValue(node), currency, kAmountOpts);
  }
}

}  // namespace

FXIMPLEMENT(FF_TradeTree, FF_GroupTree2, nullptr, 0)

FF_TradeTree::FF_TradeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h)
    : FF_GroupTree2(p, tgt, sel, opts, x, y, w, h) {}

FF_TradeTree::~FF_TradeTree() = default;

void FF_TradeTree::addColumn(int type, int width) {
  if (knownType(type)) addColumn(FF_Tr(kHeaders[type]), type, width);
}

void FF_TradeTree::addColumn(const char *header, int type, int width) {
  if (!knownType(type) || !header || !*header || columnCount >= MAX_COLUMNS) return;
  appendHeader(header, nullptr, width);
  columnTypes[columnCount++] = type;
}

FXXBaseTreeItem *FF_TradeTree::addShareInfoTree(BE_SHAREINFO *node, FXXBaseTreeItem *parent) {
  auto *item = new FXXBaseTreeItem(ITEM_TYPE_OBJECT, static_cast<FXint>(BE_ShareInfo_GetId(node)), node);
  for (int i = 0; i < columnCount; i++) {
    FXXBaseTreeColumn *cell = nodeCell(columnTypes[i], node);
    cell->layoutForWidth(this, getHeaderSize(i));
    item->appendColumn(cell);
  }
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
