#pragma once
// Hand-written functions of BE_Tax: the display path and the lookup by it.
#include <engine/lib/book/be_tax.h>

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the name (else the code) and " [id]" for a stored tax; the buffer is not emptied
// first. Always 0.
int BE_Tax_PathToBuffer(const BE_TAX *st, VELK_BUFFER *buf);
// The first tax whose display path begins with path, ASCII case ignored (the empty path finds
// the first tax); NULL when none. The tax stays the list's.
BE_TAX *BE_Tax_List_GetByPath(const BE_TAX_LIST *st, const char *path);
