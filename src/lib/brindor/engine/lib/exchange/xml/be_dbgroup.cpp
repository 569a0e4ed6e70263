// Handler groups of the XML dump reader: the common part and the generic kind.
#include "engine/lib/exchange/xml/be_dbgroup_p.h"

#include "engine/be_ascii_p.h"


#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/xml.h>

#include "engine/lib/exchange/xml/be_dbxmlctx.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

namespace {

// Keeps the handlers of one open XML element in a group and passes each parser event to the
// handler set for it. A kind of group starts from BE_DbGroup_new or the generic kind and then sets
// its own handlers, each setter going through replaceFn. The be_xml helpers at the end are shared
// by the kinds: they match end tags, reject stray text, read attributes and make a child group the
// current one.
template <typename Fn>
Fn replaceFn(Fn &slot, Fn fn) {
  Fn old = slot;
  slot = fn;
  return old;
}

}  // namespace

BE_DBGROUP *BE_DbGroup_new(const char *groupName, BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx) {
  BE_DBGROUP *group = new BE_DBGROUP;
  // A NULL name becomes an empty one, since a std::string must not be built from a null pointer.
  group->name = groupName ? groupName : "";
  group->parent = parent;
  // A given context wins over the parent's; with neither, the group has none.
  group->xmlContext = ctx ? ctx : (parent ? parent->xmlContext : nullptr);
  return group;
}

void BE_DbGroup_free(BE_DBGROUP *group) {
  delete group;
}

BE_DBGROUP *BE_DbGroup_GetParent(const BE_DBGROUP *group) {
  VELK_ASSERT(group);
  return group->parent;
}

VELK_XML_CONTEXT *BE_DbGroup_GetXmlContext(const BE_DBGROUP *group) {
  VELK_ASSERT(group);
  return group->xmlContext;
}

// The text belongs to the group and is gone once the group is freed.
const char *BE_DbGroup_GetGroupName(const BE_DBGROUP *group) {
  VELK_ASSERT(group);
  return group->name.c_str();
}

// The returned handler lets a caller restore the old one or call it from the new one.
BE_DBGROUP_STARTTAG_FN BE_DbGroup_SetStartTagFn(BE_DBGROUP *group, BE_DBGROUP_STARTTAG_FN fn) {
  VELK_ASSERT(group);
  return replaceFn(group->startTagFn, fn);
}

BE_DBGROUP_ENDTAG_FN BE_DbGroup_SetEndTagFn(BE_DBGROUP *group, BE_DBGROUP_ENDTAG_FN fn) {
  VELK_ASSERT(group);
  return replaceFn(group->endTagFn, fn);
}

BE_DBGROUP_ADDDATA_FN BE_DbGroup_SetAddDataFn(BE_DBGROUP *group, BE_DBGROUP_ADDDATA_FN fn) {
  VELK_ASSERT(group);
  return replaceFn(group->addDataFn, fn);
}

BE_DBGROUP_ENDSUBGROUP_FN BE_DbGroup_SetEndSubGroupFn(BE_DBGROUP *group,
                                                      BE_DBGROUP_ENDSUBGROUP_FN fn) {
  VELK_ASSERT(group);
  return replaceFn(group->endSubGroupFn, fn);
}

int BE_DbGroup_StartTag(BE_DBGROUP *group, const char *tagName) {
  VELK_ASSERT(group);
  return group->startTagFn ? group->startTagFn(group, tagName) : VELK_ERROR_NOT_AVAILABLE;
}

int BE_DbGroup_EndTag(BE_DBGROUP *group, const char *tagName) {
  VELK_ASSERT(group);
  return group->endTagFn ? group->endTagFn(group, tagName) : VELK_ERROR_NOT_AVAILABLE;
}

int BE_DbGroup_AddData(BE_DBGROUP *group, const char *data) {
  VELK_ASSERT(group);
  return group->addDataFn ? group->addDataFn(group, data) : VELK_ERROR_NOT_AVAILABLE;
}

int BE_DbGroup_EndSubGroup(BE_DBGROUP *group, BE_DBGROUP *childGroup) {
  VELK_ASSERT(group);
  return group->endSubGroupFn ? group->endSubGroupFn(group, childGroup) : VELK_ERROR_NOT_AVAILABLE;
}

BE_DBGROUP *BE_DbGroup_Generic_new(const char *groupName, BE_DBGROUP *parent,
                                   VELK_XML_CONTEXT *ctx) {
  BE_DBGROUP *group = BE_DbGroup_new(groupName, parent, ctx);
  // Only the end tag gets a handler here; start tags and text answer VELK_ERROR_NOT_AVAILABLE
  // until a kind built on this one, such as the column group, sets its own.
  BE_DbGroup_SetEndTagFn(group, be_xml::genericEndTag);
  return group;
}

namespace be_xml {

// Other end handlers can call this first and finish their work only on 1, as the column group does
// before it stores its text.
int genericEndTag(BE_DBGROUP *group, const char *tagName) {
  // Case is ignored, so "COLUMN" closes a group named "column".
  if (be_ascii::equalNoCase(tagName, group->name.c_str()))
    return 1;
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Tag [%s] does not close [%s], ignoring", tagName,
                 group->name.c_str());
  return VELK_ERROR_BAD_DATA;
}

int ignoreBlankData(BE_DBGROUP *group, const char *data) {
  for (const char *p = data; *p; p++) {
    // Line breaks and indentation between elements pass, as does an empty text; "\n x" fails at
    // the x.
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Unexpected text in [%s]", group->name.c_str());
      return VELK_ERROR_BAD_DATA;
    }
  }
  return 0;
}

const char *tagAttribute(const BE_DBGROUP *group, const char *name) {
  return BE_DbXmlCtx_GetCurrentAttribute(group->xmlContext, name);
}

// Takes the child over from the caller, whose holder is empty after the move.
int enterChild(BE_DBGROUP *group, be::DbGroupPtr child) {
  // release() keeps the holder from freeing the child on return, while the context still uses it
  // as the current group.
  BE_DbXmlCtx_SetCurrentGroup(group->xmlContext, child.release());
  VELK_XmlCtx_IncDepth(group->xmlContext);
  return 0;
}

}  // namespace be_xml
