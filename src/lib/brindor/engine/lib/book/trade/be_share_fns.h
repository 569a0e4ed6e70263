#pragma once
// Hand-written functions of BE_Share: handing lots to a share. (The look-up by ISIN,
// BE_Share_List_GetByIsin, is generated: ASCII case ignored, NULL matches a share without ISIN.)
#include <engine/lib/book/trade/be_share.h>

// Makes sure the share has a lot list and, when a lot is given, appends it; the share takes
// over the caller's reference. The lot must not sit in another list.
void BE_Share_AddTmpLot(BE_SHARE *p_share, BE_LOT *p_lot);
