#pragma once
// XML trees (VELK_XMLNODE) with their text form, and the streaming reader
// (VELK_XML_CONTEXT) that hands a document to callbacks element by element.
//
// A whole document is held below a container element: its children are the
// document's top-level nodes. Readers fill a container; writers write the
// children (and header nodes) of the node they are given.
//
// Documents are parsed without DTDs: a DOCTYPE is refused, no entity is ever
// declared, loaded or expanded beyond the predefined ones and character
// references. Nesting depth and sizes are bounded; malformed input fails with
// VELK_ERROR_BAD_DATA. Texts are held and written as UTF-8.
#include <cstdint>

#include <velkano/inherit.h>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_XMLNODE VELK_XMLNODE;
typedef struct VELK_XML_CONTEXT VELK_XML_CONTEXT;

// Node types.
typedef enum {
  VELK_XMLNodeTypeTag = 0,     // element: name, attributes, children
  VELK_XMLNodeTypeData = 1,    // text
  VELK_XMLNodeTypeComment = 2, // comment
  VELK_XMLNodeTypeHeader = 3   // declaration such as <?xml version="1.0" encoding="utf-8"?>
} VELK_XMLNODE_TYPE;

// Flags of the readers and writers.
// Reading: keep the <?xml ...?> declaration as a header node of the container.
// Writing: write header nodes; a header "xml" without attributes is written as
// <?xml version="1.0" encoding="utf-8"?>.
#define VELK_XML_FLAGS_HANDLE_HEADERS 0x0001
// Reading: keep comments (tree: comment nodes; stream: AddComment). Writing: write them.
#define VELK_XML_FLAGS_HANDLE_COMMENTS 0x0002
// Accepted for callers of HTML-style input; parsing stays strict XML.
#define VELK_XML_FLAGS_TOLERANT 0x0008
// Reading: keep text that consists of white space only. Without it such text is dropped
// where it stands between elements; the text of an element holding only text is kept.
#define VELK_XML_FLAGS_KEEP_BLANKS 0x0010
// Reading (stream): with VELK_XML_FLAGS_KEEP_BLANKS, keep text of white space only where it
// is the whole text of an element (<x>  </x>) and drop it where it stands between elements,
// for readers that ignore the blanks of their layout.
#define VELK_XML_FLAGS_KEEP_TEXT_BLANKS_ONLY 0x0100
// Reading: hand texts and attribute values in escaped form (the caller decodes them
// with VELK_Text_UnescapeXmlToBuffer).
#define VELK_XML_FLAGS_NO_DECODE 0x0020
// Writing: one node per line, two blanks of indentation per level.
#define VELK_XML_FLAGS_INDENT 0x0040
// Texts are UTF-8 in and out (always the case here; accepted for callers).
#define VELK_XML_FLAGS_UTF8 0x0080

// Limits of the readers.
#define VELK_XML_MAX_DEPTH 256
#define VELK_XML_MAX_DOCUMENT_SIZE (64u * 1024u * 1024u)  // tree readers: whole input
#define VELK_XML_MAX_TEXT_SIZE (64u * 1024u * 1024u)      // one text or attribute value

// New node of type with name (element name; text of data and comment nodes; header name).
VELK_XMLNODE *VELK_XMLNode_new(int type, const char *name);
// Frees node with its whole subtree, unlinking it from its parent first. NULL is ignored.
void VELK_XMLNode_free(VELK_XMLNODE *node);
// Deep copy without parent.
VELK_XMLNODE *VELK_XMLNode_dup(const VELK_XMLNODE *node);

VELK_XMLNODE_TYPE VELK_XMLNode_GetType(const VELK_XMLNODE *node);
// Element or header name, or the text of a data or comment node.
const char *VELK_XMLNode_GetData(const VELK_XMLNODE *node);
VELK_XMLNODE *VELK_XMLNode_GetParent(const VELK_XMLNODE *node);
// First child node of any type, NULL when none.
VELK_XMLNODE *VELK_XMLNode_GetChild(const VELK_XMLNODE *node);
// Next sibling of any type, NULL at the end.
VELK_XMLNODE *VELK_XMLNode_Next(const VELK_XMLNODE *node);

// Appends child (which must have no parent); parent owns it afterwards.
void VELK_XMLNode_AddChild(VELK_XMLNODE *parent, VELK_XMLNODE *child);
// Detaches child from parent without freeing it; the caller owns it afterwards.
void VELK_XMLNode_UnlinkChild(VELK_XMLNODE *parent, VELK_XMLNODE *child);
// Adds a header node (type VELK_XMLNodeTypeHeader, usually named "xml"); headers are
// written before the children.
void VELK_XMLNode_AddHeader(VELK_XMLNODE *root, VELK_XMLNODE *header);

// First child element called name (NULL: any name); with attrName only elements that
// have that attribute, with attrValue too only those whose attribute has that value.
VELK_XMLNODE *VELK_XMLNode_FindFirstTag(const VELK_XMLNODE *node, const char *name,
                                        const char *attrName, const char *attrValue);
// Next sibling element matching the same way, NULL at the end.
VELK_XMLNODE *VELK_XMLNode_FindNextTag(const VELK_XMLNODE *node, const char *name,
                                       const char *attrName, const char *attrValue);

// Attribute value, or defaultValue when the attribute is missing.
const char *VELK_XMLNode_GetProperty(const VELK_XMLNODE *node, const char *name,
                                     const char *defaultValue);
// Sets (replaces) an attribute; value NULL removes it.
void VELK_XMLNode_SetProperty(VELK_XMLNODE *node, const char *name, const char *value);

// Appends a child element called name holding value as signed 32-bit decimal text.
int VELK_XMLNode_SetIntValue(VELK_XMLNODE *node, const char *name, int value);
// Number of the first child element called name; defaultValue when it is missing or its
// text is no number in the range of int or uint32 (the latter read as its bit pattern).
int VELK_XMLNode_GetIntValue(const VELK_XMLNODE *node, const char *name, int defaultValue);
// Appends a child element called name holding text (NULL: an element without text).
int VELK_XMLNode_SetCharValue(VELK_XMLNODE *node, const char *name, const char *text);
// Text of the first child element called name; defaultValue when it is missing or holds
// no text. The result belongs to the tree.
const char *VELK_XMLNode_GetCharValue(const VELK_XMLNODE *node, const char *name,
                                      const char *defaultValue);

// Reads the document at path; its nodes become children of root.
int VELK_XML_ReadFile(VELK_XMLNODE *root, const char *path, uint32_t flags);
// Parses exactly len bytes (no terminating zero needed) into a new container element
// "root"; NULL on malformed input.
VELK_XMLNODE *VELK_XMLNode_fromString(const char *bytes, uint32_t len, uint32_t flags);
// Appends the text of node's header nodes and children to buf. A text that XML cannot
// carry (control characters, invalid UTF-8, "--" in a comment) fails with VELK_ERROR_BAD_DATA.
int VELK_XMLNode_toBuffer(const VELK_XMLNODE *node, VELK_BUFFER *buf, uint32_t flags);
// Writes the same text to path (created or truncated, mode 0600 when created).
int VELK_XMLNode_WriteFile(const VELK_XMLNODE *node, const char *path, uint32_t flags);

// Streaming reader. Callbacks return 0 (or positive) to go on; a negative result stops the
// reading and is returned by VELK_XMLContext_ReadFromFile.
// Start tag <x a="1">: StartTag("x"), AddAttr("a", "1"), EndTag(0).
// Empty element <x/>:  StartTag("x"), attributes, EndTag(1).
// End tag </x>:        StartTag("/x"), EndTag(0).
// Text: AddData(text), one call per run of text between two tags (no entity is
// decoded with VELK_XML_FLAGS_NO_DECODE). Comments: AddComment(text), with
// VELK_XML_FLAGS_HANDLE_COMMENTS. The <?xml ...?> declaration is not reported.
typedef int (*VELK_XMLCTX_STARTTAG_FN)(VELK_XML_CONTEXT *ctx, const char *tagName);
typedef int (*VELK_XMLCTX_ENDTAG_FN)(VELK_XML_CONTEXT *ctx, int closing);
typedef int (*VELK_XMLCTX_ADDDATA_FN)(VELK_XML_CONTEXT *ctx, const char *data);
typedef int (*VELK_XMLCTX_ADDCOMMENT_FN)(VELK_XML_CONTEXT *ctx, const char *data);
typedef int (*VELK_XMLCTX_ADDATTR_FN)(VELK_XML_CONTEXT *ctx, const char *attrName,
                                      const char *value);

// New context with one reference.
VELK_XML_CONTEXT *VELK_XmlCtx_new(uint32_t flags);
// Adds a reference.
void VELK_XmlCtx_Attach(VELK_XML_CONTEXT *ctx);
// Drops a reference; the last one releases the attached keyed data, then the context.
void VELK_XmlCtx_free(VELK_XML_CONTEXT *ctx);

uint32_t VELK_XmlCtx_GetFlags(const VELK_XML_CONTEXT *ctx);

// Element depth kept by the callbacks for their own use.
void VELK_XmlCtx_IncDepth(VELK_XML_CONTEXT *ctx);
void VELK_XmlCtx_DecDepth(VELK_XML_CONTEXT *ctx);
int VELK_XmlCtx_GetDepth(const VELK_XML_CONTEXT *ctx);

// Each setter returns the previous function.
VELK_XMLCTX_STARTTAG_FN VELK_XmlCtx_SetStartTagFn(VELK_XML_CONTEXT *ctx, VELK_XMLCTX_STARTTAG_FN f);
VELK_XMLCTX_ENDTAG_FN VELK_XmlCtx_SetEndTagFn(VELK_XML_CONTEXT *ctx, VELK_XMLCTX_ENDTAG_FN f);
VELK_XMLCTX_ADDDATA_FN VELK_XmlCtx_SetAddDataFn(VELK_XML_CONTEXT *ctx, VELK_XMLCTX_ADDDATA_FN f);
VELK_XMLCTX_ADDCOMMENT_FN VELK_XmlCtx_SetAddCommentFn(VELK_XML_CONTEXT *ctx,
                                                      VELK_XMLCTX_ADDCOMMENT_FN f);
VELK_XMLCTX_ADDATTR_FN VELK_XmlCtx_SetAddAttrFn(VELK_XML_CONTEXT *ctx, VELK_XMLCTX_ADDATTR_FN f);

// Line (from 1) of the document where the event handed to a callback begins (its tag, or
// the first character of its text), counted by the reader itself (CR, CR LF and LF each
// end a line); after a reading, that of the last event or of the fault that stopped it;
// 0 before any.
int VELK_XmlCtx_GetCurrentLine(const VELK_XML_CONTEXT *ctx);

// Keyed data attached to the context (released with its last reference).
VELK_INHERIT_FUNCTION_DEFS(VELK_XML_CONTEXT);

// Reads the file at path through the context's callbacks: 0 when the whole file was read,
// otherwise the first negative callback result or a negative parse or file error.
int VELK_XMLContext_ReadFromFile(VELK_XML_CONTEXT *ctx, const char *path);
// The same for len bytes in memory.
int VELK_XMLContext_ReadFromString(VELK_XML_CONTEXT *ctx, const char *bytes, uint32_t len);
