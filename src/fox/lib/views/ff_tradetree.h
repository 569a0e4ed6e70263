#pragma once
// The depot overview: shares with their lots and trades below them, in a cell tree whose
// columns the owner chooses from the column types below. Rows (item type 1) carry the node's
// id and the BE_ShareInfo node as data; a row makes its cells, and a cell its text, from the
// node only when first needed (drawn, sorted by or read), so a depot of thousands of rows
// fills fast. The nodes stay the owner's, which keeps the collected tree alive until it has
// cleared the rows.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/business/trade/be_share_info.h>

#include "views/ff_grouptree2.h"

class FF_TradeTree : public FF_GroupTree2 {
  FXX_DECLARE(FF_TradeTree)
public:
  enum {
    COLUMN_NAME = 1,
    COLUMN_DATE,
    COLUMN_TYPE,
    COLUMN_NUM,
    COLUMN_PRICE,
    COLUMN_FEES,
    COLUMN_REALIZED_GAIN,
    COLUMN_UNREALIZED_GAIN,
    COLUMN_TOTAL_GAIN,
    COLUMN_DEPOT,
    COLUMN_PERFORMANCE,
    COLUMN_CURRENT_VALUE,
  };
  enum { MAX_COLUMNS = 13 };

  FF_TradeTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0);
  ~FF_TradeTree() override;

  // Appends a column of a type above with its own header (another type or a 14th column is
  // ignored).
  void addColumn(int type, int width);
  // The same with the caller's header text (not empty).
  void addColumn(const char *header, int type, int width);
  int getColumnCount() const { return columnCount; }
  // Bounded by the array as well, which columnCount never passes: an optimising compiler
  // cannot tell that and warns of an access beyond the array.
  int getColumnType(int col) const { return col >= 0 && col < columnCount && col < MAX_COLUMNS ? columnTypes[col] : 0; }

  // Appends a row for node under parent (NULL: the root), then the rows of its children below
  // it, recursively in their order → the node's row.
  FXXBaseTreeItem *addShareInfoTree(BE_SHAREINFO *node, FXXBaseTreeItem *parent);
  // The node of the nearest row at or above the current item.
  BE_SHAREINFO *getCurrentShareInfo() const;

private:
  int columnCount = 0;
  int columnTypes[MAX_COLUMNS] = {};
};
