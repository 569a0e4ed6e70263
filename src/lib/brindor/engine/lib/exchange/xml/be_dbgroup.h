#pragma once
// Handler groups of the XML dump reader: one group per open element, linked to the group
// of the enclosing element. Each kind of group knows which child elements it accepts.
#include <cstdint>
#include <velkano/holders.h>

typedef struct BE_DBGROUP BE_DBGROUP;
typedef struct VELK_XML_CONTEXT VELK_XML_CONTEXT;
typedef struct STV_COLUMN STV_COLUMN;
typedef struct STV_COLUMN_LIST STV_COLUMN_LIST;
typedef struct STV_OBJECT STV_OBJECT;

// Start tag of a child element → 0 or negative.
typedef int (*BE_DBGROUP_STARTTAG_FN)(BE_DBGROUP *group, const char *tagName);
// End tag (name without the slash) → 1 when it ends this group's element, 0, or negative.
typedef int (*BE_DBGROUP_ENDTAG_FN)(BE_DBGROUP *group, const char *tagName);
// Text inside the element (entities decoded) → 0 or negative.
typedef int (*BE_DBGROUP_ADDDATA_FN)(BE_DBGROUP *group, const char *data);
// A child group's element has ended → 0 or negative.
typedef int (*BE_DBGROUP_ENDSUBGROUP_FN)(BE_DBGROUP *group, BE_DBGROUP *childGroup);

// A group without operations; ctx NULL takes the parent's XML context.
BE_DBGROUP *BE_DbGroup_new(const char *groupName, BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx);
// Frees the group with its private data (not its parent). NULL is ignored.
void BE_DbGroup_free(BE_DBGROUP *group);
BE_DBGROUP *BE_DbGroup_GetParent(const BE_DBGROUP *group);
VELK_XML_CONTEXT *BE_DbGroup_GetXmlContext(const BE_DBGROUP *group);
const char *BE_DbGroup_GetGroupName(const BE_DBGROUP *group);

// Each setter returns the operation it replaces.
BE_DBGROUP_STARTTAG_FN BE_DbGroup_SetStartTagFn(BE_DBGROUP *group, BE_DBGROUP_STARTTAG_FN fn);
BE_DBGROUP_ENDTAG_FN BE_DbGroup_SetEndTagFn(BE_DBGROUP *group, BE_DBGROUP_ENDTAG_FN fn);
BE_DBGROUP_ADDDATA_FN BE_DbGroup_SetAddDataFn(BE_DBGROUP *group, BE_DBGROUP_ADDDATA_FN fn);
BE_DBGROUP_ENDSUBGROUP_FN BE_DbGroup_SetEndSubGroupFn(BE_DBGROUP *group,
                                                      BE_DBGROUP_ENDSUBGROUP_FN fn);

// Dispatchers: a missing operation answers VELK_ERROR_NOT_AVAILABLE.
int BE_DbGroup_StartTag(BE_DBGROUP *group, const char *tagName);
int BE_DbGroup_EndTag(BE_DBGROUP *group, const char *tagName);
int BE_DbGroup_AddData(BE_DBGROUP *group, const char *data);
int BE_DbGroup_EndSubGroup(BE_DBGROUP *group, BE_DBGROUP *childGroup);

// Kinds of group.
// No children; its end tag is the one of its own name (ignoring case).
BE_DBGROUP *BE_DbGroup_Generic_new(const char *groupName, BE_DBGROUP *parent,
                                   VELK_XML_CONTEXT *ctx);
// The document ("DB_FILE"): accepts the root element "brindor".
BE_DBGROUP *BE_DbGroup_Document_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx);
// The root element: accepts "table" elements with a "name" attribute.
BE_DBGROUP *BE_DbGroup_Brindor_new(const char *groupName, BE_DBGROUP *parent,
                                   VELK_XML_CONTEXT *ctx);
// A table element: accepts "object" elements and adds each ended object to the table.
// NULL when the table is unknown or cannot be opened (logged).
BE_DBGROUP *BE_DbGroup_Table_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx,
                                 const char *tableName);
STV_COLUMN_LIST *BE_DbGroup_Table_GetColumns(const BE_DBGROUP *group);
int BE_DbGroup_Table_GetTableType(const BE_DBGROUP *group);
uint32_t BE_DbGroup_Table_GetTableId(const BE_DBGROUP *group);
// An object element of a table group's table: a new database object with objectId (0: the
// database chooses) and one field per column; accepts "column" elements.
BE_DBGROUP *BE_DbGroup_Object_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx, uint32_t objectId);
STV_OBJECT *BE_DbGroup_Object_GetObject(const BE_DBGROUP *group);
STV_COLUMN_LIST *BE_DbGroup_Object_GetColumns(const BE_DBGROUP *group);
// A column element: its text becomes field index of object, converted by the column's type.
BE_DBGROUP *BE_DbGroup_Column_new(BE_DBGROUP *parent, VELK_XML_CONTEXT *ctx,
                                  const STV_COLUMN *column, int index, STV_OBJECT *object);

// The owning holder: frees what it holds with its _free when it goes out of scope.
namespace be {

using DbGroupPtr = velk::Owned<BE_DBGROUP, BE_DbGroup_free>;

}  // namespace be
