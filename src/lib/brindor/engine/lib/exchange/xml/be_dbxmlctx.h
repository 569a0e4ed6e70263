#pragma once
// The reader context of the XML dump: an XML context of the utility library whose
// callbacks hand every element to the current handler group (see be_dbgroup.h).
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_DBGROUP BE_DBGROUP;
typedef struct VELK_XML_CONTEXT VELK_XML_CONTEXT;

// New XML context (one reference) with the five callbacks installed and a document group
// as current group. Freeing it frees every group from the current one up through its
// parents, the tag name and the attributes.
VELK_XML_CONTEXT *BE_DbXmlCtx_new(uint32_t xmlFlags, BE_BOOK *book, int doOpenAndCloseTables);

BE_BOOK *BE_DbXmlCtx_GetBook(const VELK_XML_CONTEXT *ctx);
int BE_DbXmlCtx_GetDoOpenAndCloseTables(const VELK_XML_CONTEXT *ctx);
BE_DBGROUP *BE_DbXmlCtx_GetCurrentGroup(const VELK_XML_CONTEXT *ctx);
// The context takes the group over; the one current before is not freed (it is the new
// group's parent or has been freed by the caller).
void BE_DbXmlCtx_SetCurrentGroup(VELK_XML_CONTEXT *ctx, BE_DBGROUP *group);
// The name of the tag being read (an end tag's begins with "/"), NULL before the first.
const char *BE_DbXmlCtx_GetCurrentTagName(const VELK_XML_CONTEXT *ctx);
void BE_DbXmlCtx_SetCurrentTagName(VELK_XML_CONTEXT *ctx, const char *tagName);
// The value of an attribute of the start tag being read (name compared ignoring case), NULL
// when the tag has none of that name.
const char *BE_DbXmlCtx_GetCurrentAttribute(const VELK_XML_CONTEXT *ctx, const char *name);
// The number of (differently named) attributes of the start tag being read.
int BE_DbXmlCtx_GetCurrentAttributeCount(const VELK_XML_CONTEXT *ctx);

// The line of the file being read, as the XML reader counts it: where the element or text
// being handled begins (a refused text: where its first non-blank character stands).
int BE_DbXmlCtx_GetCurrentLine(const VELK_XML_CONTEXT *ctx);

// The callbacks handed to the XML reader.
int BE_DbXmlCtx_StartTag(VELK_XML_CONTEXT *ctx, const char *tagName);
int BE_DbXmlCtx_AddAttr(VELK_XML_CONTEXT *ctx, const char *name, const char *value);
int BE_DbXmlCtx_EndTag(VELK_XML_CONTEXT *ctx, int closing);
int BE_DbXmlCtx_AddData(VELK_XML_CONTEXT *ctx, const char *data);
int BE_DbXmlCtx_AddComment(VELK_XML_CONTEXT *ctx, const char *data);
