// Display path of taxes and the lookup by it.
#include <engine/lib/book/be_tax_fns.h>

#include <velkano/init.h>

#include "engine/lib/book/be_business_fns_p.h"
#include "engine/lib/book/be_tax_p.h"

using namespace be_business_detail;

// Makes the display path of a tax and finds a tax by it. The lookup hands this function to
// firstByPath, so changing the path's form also changes what callers can find.
int BE_Tax_PathToBuffer(const BE_TAX *st, VELK_BUFFER *buf) {
  VELK_ASSERT(st);
  VELK_ASSERT(st->_refCount);
  VELK_ASSERT(buf);
  // With neither name nor code, only the id suffix is appended.
  if (hasText(st->name))
    VELK_Buffer_AppendString(buf, st->name);
  else if (hasText(st->code))
    VELK_Buffer_AppendString(buf, st->code);
  appendIdSuffix(buf, st->id);
  return 0;
}

BE_TAX *BE_Tax_List_GetByPath(const BE_TAX_LIST *st, const char *path) {
  VELK_ASSERT(st);
  VELK_ASSERT(path);
  return firstByPath(st, path, &BE_Tax_List_First, &BE_Tax_List_Next, &BE_Tax_PathToBuffer);
}
