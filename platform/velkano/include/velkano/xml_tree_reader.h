#pragma once
// Reading a document fed in pieces into the tree VELK_XMLNode_fromString would build, while
// the caller takes each element as its end tag is read and may drop it from the tree: a
// document of any length is then held one element at a time. The same reader and limits as
// the tree readers (but for the size of the whole document, which is the caller's to bound).
#include <cstddef>
#include <cstdint>

#include <velkano/holders.h>
#include <velkano/xml.h>

typedef struct VELK_XML_TREE_READER VELK_XML_TREE_READER;

// Called with each element once its end tag is read (still in the tree, below its parent
// with the parent's earlier children) and its depth (1: the document's element; the
// container is 0) → 1 to take the element out of the tree and free it, 0 to keep it, or a
// negative code that stops the reading. Blank text beside elements is never kept (with
// VELK_XML_FLAGS_KEEP_BLANKS it is).
typedef int (*VELK_XML_ELEMENT_END_FN)(VELK_XMLNODE *element, int depth, void *user);

// A new reader with the flags of VELK_XMLNode_fromString; onEnd may be NULL.
VELK_XML_TREE_READER *VELK_XMLTreeReader_new(uint32_t flags, VELK_XML_ELEMENT_END_FN onEnd, void *user);
void VELK_XMLTreeReader_free(VELK_XML_TREE_READER *reader);
// Reads the next len bytes of the document (isFinal: the last ones; a document ends with a
// call whose isFinal is set) → 0, or a negative code: malformed document (VELK_ERROR_BAD_DATA),
// a limit exceeded, or the result of onEnd that stopped the reading (every later call gives it
// again).
int VELK_XMLTreeReader_Feed(VELK_XML_TREE_READER *reader, const char *bytes, size_t len, int isFinal);
// The container of what is held of the document (its element and what was not dropped).
VELK_XMLNODE *VELK_XMLTreeReader_GetRoot(const VELK_XML_TREE_READER *reader);

namespace velk {
using XmlTreeReaderPtr = Owned<VELK_XML_TREE_READER, VELK_XMLTreeReader_free>;
}  // namespace velk
