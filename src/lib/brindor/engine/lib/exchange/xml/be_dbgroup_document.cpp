// The document group and the root element's group of the XML dump reader.

#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/be_ascii_p.h"
#include "engine/lib/exchange/xml/be_dbgroup_p.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

namespace {

// Runs once BE_DbXmlCtx_EndTag has the whole start tag; an error returned here goes back through
// it to the XML reader.
int documentStartTag(BE_DBGROUP *group, const char *tagName) {
  if (!be_ascii::equalNoCase(tagName, "brindor")) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unexpected group [%s]", tagName);
    return VELK_ERROR_BAD_DATA;
  }
  return enterChild(group, be::DbGroupPtr(BE_DbGroup_Brindor_new(tagName, group, nullptr)));
}

int rootStartTag(BE_DBGROUP *group, const char *tagName) {
  if (!be_ascii::equalNoCase(tagName, "table")) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Ignoring group [%s]", tagName);
    return VELK_ERROR_BAD_DATA;
  }
  // Points into the context's attribute entries, which the next tag reuses; the table group keeps
  // its own copy.
  const char *tableName = tagAttribute(group, "name");
  if (tableName == nullptr || *tableName == 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Missing table name");
    return VELK_ERROR_BAD_DATA;
  }
  // The objects of a table that cannot be filled must not be dropped: the dump fails.
  be::DbGroupPtr table(BE_DbGroup_Table_new(group, nullptr, tableName));
  // BE_DbGroup_Table_new has already logged the reason, such as an invalid name or a table that is
  // not open.
  if (!table)
    return VELK_ERROR_BAD_DATA;
  return enterChild(group, std::move(table));
}

}  // namespace

// Without a parent this group is never closed by an end tag, so it stays at the bottom of the
// stack until the context's state is freed.
BE_DBGROUP *BE_DbGroup_Document_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx) {
  BE_DBGROUP *group = BE_DbGroup_Generic_new("DB_FILE", parent, ctx);
  BE_DbGroup_SetStartTagFn(group, documentStartTag);
  // Takes any text outside the root element, though an undecoded entity must still decode.
  BE_DbGroup_SetAddDataFn(group, [](BE_DBGROUP *, const char *) { return 0; });
  return group;
}

BE_DBGROUP *BE_DbGroup_Brindor_new(const char *groupName, BE_DBGROUP *parent,
                                   VELK_XML_CONTEXT *ctx) {
  BE_DBGROUP *group = BE_DbGroup_Generic_new(groupName, parent, ctx);
  BE_DbGroup_SetStartTagFn(group, rootStartTag);
  // BE_DbXmlCtx_AddData compares this pointer to check blanks in place, so a wrapper would lose
  // that shortcut.
  BE_DbGroup_SetAddDataFn(group, ignoreBlankData);
  return group;
}
