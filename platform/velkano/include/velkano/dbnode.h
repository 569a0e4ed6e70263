#pragma once
// Configuration trees: named groups holding named variables. A variable holds zero or
// more values (index 0, 1, ...), each a text, an integer or a block of bytes. Names match
// ignoring ASCII case; a name containing "/" is a path of sub-groups ("job/code").
// The text form of a tree is described in FORMATS.md.
#include <cstdint>

typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_BUFFER VELK_BUFFER;

// GetGroup: never create; NULL when a group of the path is missing.
#define VELK_DB_FLAGS_PATHMUSTEXIST 0x00000008u
// GetGroup: always add a new last group, even when one of that name exists.
// ReadFile/ReadFromString: add the text's top-level groups as new groups instead of merging
// them into existing groups of the same name.
#define VELK_DB_FLAGS_CREATE_GROUP 0x00000020u
// Set*Value: replace every value of the variable by the one given (default: append).
// ReadFile/ReadFromString: a variable of the text replaces one of the same name.
#define VELK_DB_FLAGS_OVERWRITE_VARS 0x00010000u
// GetGroup: replace an existing last group of that name by an empty one (created when missing).
#define VELK_DB_FLAGS_OVERWRITE_GROUPS 0x00020000u
// Writing: values quoted. Texts are always quoted and escaped, so that they read back.
#define VELK_DB_FLAGS_QUOTE_VALUES 0x00080000u
// Writing: sub-groups written; without it only the node's own variables are written.
#define VELK_DB_FLAGS_WRITE_SUBGROUPS 0x00100000u
// Writing: nested lines indented by two blanks per level.
#define VELK_DB_FLAGS_INDENT 0x00200000u
// Writing: a blank line after each group.
#define VELK_DB_FLAGS_GROUP_BLANKLINE 0x00400000u
// Writing: text values escaped (always done, see above).
#define VELK_DB_FLAGS_ESCAPE_TEXT 0x00800000u
// Reading: escapes undone (always done).
#define VELK_DB_FLAGS_UNESCAPE_TEXT 0x10000000u
// Get or create; append values; write everything readably.
#define VELK_DB_FLAGS_DEFAULT 0x10F80000u

// Deepest nesting of groups the text reader accepts and the writer produces.
#define VELK_DB_MAX_DEPTH 64

// Types of a single value.
typedef enum {
  VELK_DB_NodeType_Unknown = -1,
  VELK_DB_NodeType_ValueChar = 0,
  VELK_DB_NodeType_ValueInt = 1,
  VELK_DB_NodeType_ValueBin = 2
} VELK_DB_NODE_TYPE;

// A new empty group; the caller frees it with VELK_DB_Group_free.
VELK_DB_NODE *VELK_DB_Group_new(const char *name);
// Frees a node and everything below it, unlinking it from its parent first. NULL ignored.
void VELK_DB_Group_free(VELK_DB_NODE *node);
// A deep copy without parent.
VELK_DB_NODE *VELK_DB_Group_dup(const VELK_DB_NODE *node);
// Name of a group.
const char *VELK_DB_GroupName(const VELK_DB_NODE *node);

// The group at path below node (NULL or "" gives node itself); flags VELK_DB_FLAGS_*.
// Intermediate groups are got or created (never created with PATHMUSTEXIST); the flags
// CREATE_GROUP and OVERWRITE_GROUPS apply to the last element. NULL when missing or invalid.
VELK_DB_NODE *VELK_DB_GetGroup(VELK_DB_NODE *node, uint32_t flags, const char *path);

// Child groups in insertion (file) order.
VELK_DB_NODE *VELK_DB_GetFirstGroup(VELK_DB_NODE *node);
VELK_DB_NODE *VELK_DB_GetNextGroup(VELK_DB_NODE *group);
// Child groups of one name (case ignored), in order.
VELK_DB_NODE *VELK_DB_FindFirstGroup(VELK_DB_NODE *node, const char *name);
VELK_DB_NODE *VELK_DB_FindNextGroup(VELK_DB_NODE *group, const char *name);

// Removes every variable and group below the group at path (NULL: node itself).
// → 0, or VELK_ERROR_NOT_FOUND when that group does not exist.
int VELK_DB_ClearGroup(VELK_DB_NODE *node, const char *path);
// Copies every variable and group of src into dst. A copied variable replaces a variable of
// the same name in dst; groups are added after dst's own.
int VELK_DB_AddGroupChildren(VELK_DB_NODE *dst, const VELK_DB_NODE *src);

// Getters. path names a variable ("a/b/var"); on a variable node (from GetFirstVar) a NULL
// or empty path means that variable. Returned data belongs to the tree and stays valid until
// the variable is changed.
// Text of value index: an integer gives its decimal text; a binary value gives defaultValue.
const char *VELK_DB_GetCharValue(VELK_DB_NODE *node, const char *path, int index,
                                 const char *defaultValue);
// Integer of value index: a text holding a decimal integer gives that number; anything else
// (missing, binary, other text) gives defaultValue.
int VELK_DB_GetIntValue(VELK_DB_NODE *node, const char *path, int index, int defaultValue);
// Bytes of value index (binary or text); with an integer or a missing value the default is
// returned. *size receives the size when size is not NULL.
const void *VELK_DB_GetBinValue(VELK_DB_NODE *node, const char *path, int index,
                                const void *defaultPtr, uint32_t defaultSize, uint32_t *size);

// Setters: create the groups of the path (not with PATHMUSTEXIST) and the variable; append
// a value, or with OVERWRITE_VARS make it the only one. → 0 or negative.
int VELK_DB_SetCharValue(VELK_DB_NODE *node, uint32_t flags, const char *path, const char *text);
int VELK_DB_SetIntValue(VELK_DB_NODE *node, uint32_t flags, const char *path, int value);
int VELK_DB_SetBinValue(VELK_DB_NODE *node, uint32_t flags, const char *path, const void *bytes,
                        uint32_t size);

// Removes the variable at path → 0, also when it is missing.
int VELK_DB_DeleteVar(VELK_DB_NODE *node, const char *path);
// Number of child groups; of variables.
int VELK_DB_Groups_Count(const VELK_DB_NODE *node);
int VELK_DB_Variables_Count(const VELK_DB_NODE *node);

// Variables of a group in insertion order, as variable nodes.
VELK_DB_NODE *VELK_DB_GetFirstVar(VELK_DB_NODE *node);
VELK_DB_NODE *VELK_DB_GetNextVar(VELK_DB_NODE *var);
const char *VELK_DB_VariableName(const VELK_DB_NODE *var);
// Non-zero when the variable at path exists (it may hold no values).
int VELK_DB_VariableExists(VELK_DB_NODE *node, const char *path);
// Number of values of the variable at path (0 when missing).
int VELK_DB_ValueCount(VELK_DB_NODE *node, const char *path);
// Type of value index of the variable at path; VELK_DB_NodeType_Unknown when missing.
VELK_DB_NODE_TYPE VELK_DB_GetValueType(VELK_DB_NODE *node, const char *path, int index);
// Sets the variable at path to no values at all (created when missing).
int VELK_DB_SetEmptyVar(VELK_DB_NODE *node, uint32_t flags, const char *path);

// Reading the text form: the text's top-level variables and groups are added to node.
// Bad input is logged with its line number and gives a negative code; node is then unchanged.
// → 0, VELK_ERROR_NOT_FOUND (missing file), VELK_ERROR_IO (unreadable), VELK_ERROR_BAD_DATA (malformed).
int VELK_DB_ReadFile(VELK_DB_NODE *node, const char *path, uint32_t flags);
// text holds len bytes (it need not be NUL-terminated).
int VELK_DB_ReadFromString(VELK_DB_NODE *node, const char *text, uint32_t len, uint32_t flags);
// As VELK_DB_ReadFromString, for a text whose refusal the caller reports in its own words:
// nothing is logged; bad input gives VELK_ERROR_BAD_DATA with "line N: reason" appended to
// reason (when not NULL).
int VELK_DB_ParseFromString(VELK_DB_NODE *node, const char *text, uint32_t len, uint32_t flags, VELK_BUFFER *reason);
// Writes node's variables and groups. The file is replaced atomically (a temporary file in
// the same folder, mode 0600, renamed over it).
int VELK_DB_WriteFile(VELK_DB_NODE *node, const char *path, uint32_t flags);
// Appends the text form to buf.
int VELK_DB_WriteToBuffer(VELK_DB_NODE *node, VELK_BUFFER *buf, uint32_t flags);
// Writes the text form to the log (debug level of the library's domain), each line
// preceded by indent blanks.
void VELK_DB_Dump(VELK_DB_NODE *node, int indent);
