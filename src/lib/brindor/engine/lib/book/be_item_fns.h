#pragma once
// Hand-written functions of BE_Item: the display path and the lookup by it. The lookups by
// order number and EAN code are generated.
#include <engine/lib/book/be_item.h>

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the code and " [id]" for a stored item; the buffer is not emptied first. Always 0.
int BE_Item_PathToBuffer(const BE_ITEM *st, VELK_BUFFER *buf);
// The first item whose display path begins with path, ASCII case ignored (the empty path
// finds the first item); NULL when none. The item stays the list's.
BE_ITEM *BE_Item_List_GetByPath(const BE_ITEM_LIST *st, const char *path);
