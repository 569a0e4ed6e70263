// XML form of string lists: one child element "element" per entry, in list order.
#include <memory>

#include <velkano/error.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>
#include <velkano/holders.h>

namespace {
const char *const kEntryName = "element";
}

int VELK_StringList2_toXml(const VELK_STRINGLIST2 *sl2, VELK_XMLNODE *element) {
  if (!sl2 || !element) return VELK_ERROR_INVALID;
  unsigned int count = VELK_StringList2_GetCount(sl2);
  for (unsigned int i = 0; i < count; i++) {
    int rv = VELK_XMLNode_SetCharValue(element, kEntryName, VELK_StringList2_GetStringAt(sl2, i));
    if (rv < 0) return rv;
  }
  return 0;
}

VELK_STRINGLIST2 *VELK_StringList2_fromXml(VELK_XMLNODE *element) {
  if (!element) return nullptr;
  velk::StringList2Ptr list(VELK_StringList2_new());
  for (VELK_XMLNODE *n = VELK_XMLNode_FindFirstTag(element, kEntryName, nullptr, nullptr); n;
       n = VELK_XMLNode_FindNextTag(n, kEntryName, nullptr, nullptr)) {
    // An entry without text is the empty text (XML cannot tell the two apart).
    VELK_XMLNODE *data = VELK_XMLNode_GetChild(n);
    while (data && VELK_XMLNode_GetType(data) != VELK_XMLNodeTypeData) data = VELK_XMLNode_Next(data);
    const char *text = data ? VELK_XMLNode_GetData(data) : "";
    if (VELK_StringList2_AppendString(list.get(), text, 0, VELK_StringList2_InsertModeAlwaysAdd) < 0)
      return nullptr;
  }
  return list.release();
}
