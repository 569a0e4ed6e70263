// Lots handed to a share.
#include <engine/lib/book/trade/be_share_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/trade/be_share_p.h"

// Collects lots on a share; a call without a lot still leaves an empty list in place.
void BE_Share_AddTmpLot(BE_SHARE *p_share, BE_LOT *p_lot) {
  VELK_ASSERT(p_share);
  VELK_ASSERT(p_share->_refCount);
  if (!p_share->tmpLotList) p_share->tmpLotList = BE_Lot_List_new();
  if (p_lot) BE_Lot_List_Add(p_lot, p_share->tmpLotList);
}
