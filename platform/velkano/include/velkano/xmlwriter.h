#pragma once
// The streaming XML writer: the text VELK_XMLNode_toBuffer writes for a tree, made piece by
// piece so that a document far larger than memory is never held whole.
//
// Open writes the start tag of an element (its attributes; its own children are not
// written) whose content follows until the matching Close; Node writes a whole node inside
// the innermost open element. An element opened this way is laid out as one holding child
// elements: one that may stay empty is written with Node. The text goes to write in pieces
// of some tens of kilobytes; a negative result of write ends the writing and every later
// call returns it. Finish hands on what is left and fails while an element is open.
#include <cstddef>
#include <cstdint>

#include <velkano/holders.h>
#include <velkano/xml.h>

typedef struct VELK_XMLWRITER VELK_XMLWRITER;
typedef int (*VELK_XML_WRITE_FN)(const char *bytes, size_t len, void *user);

// flags as VELK_XMLNode_toBuffer takes them; NULL without write.
VELK_XMLWRITER *VELK_XMLWriter_new(uint32_t flags, VELK_XML_WRITE_FN write, void *user);
void VELK_XMLWriter_free(VELK_XMLWRITER *writer);
// The header nodes of node (with VELK_XML_FLAGS_HANDLE_HEADERS), before any element.
int VELK_XMLWriter_Headers(VELK_XMLWRITER *writer, const VELK_XMLNODE *node);
int VELK_XMLWriter_Open(VELK_XMLWRITER *writer, const VELK_XMLNODE *element);
int VELK_XMLWriter_Node(VELK_XMLWRITER *writer, const VELK_XMLNODE *node);
int VELK_XMLWriter_Close(VELK_XMLWRITER *writer);
int VELK_XMLWriter_Finish(VELK_XMLWRITER *writer);

namespace velk {
using XmlWriterPtr = Owned<VELK_XMLWRITER, VELK_XMLWriter_free>;
}  // namespace velk
