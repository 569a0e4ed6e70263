#pragma once
// Hand-written functions of BE_Commodity: the display path and the lookup by it.
#include <engine/lib/book/be_commodity.h>

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the commodity's display path: "CODE (Name)", "CODE", "Name" or " [id]".
// 0, or VELK_ERROR_NO_DATA when code, name and id are all missing (nothing appended).
int BE_Commodity_PathToBuffer(const BE_COMMODITY *st, VELK_BUFFER *buf);
// The first commodity whose display path begins with path, ASCII case ignored; the empty
// path finds the first commodity. NULL when none.
BE_COMMODITY *BE_Commodity_List_GetByPath(const BE_COMMODITY_LIST *st, const char *path);
