// The piecewise tree reader: the event parser fed piece by piece into a tree builder whose
// end hook is the caller's.
#include <velkano/xml_tree_reader.h>

#include <velkano/error.h>

#include "xml_tree_builder.h"
#include "xmlnode_internal.h"

// Ties a tree, its builder and the parser into one object, so that all of them live as long as the
// reader. Feed hands bytes to the parser, whose events grow the tree and call onEnd with the user
// pointer.
struct VELK_XML_TREE_READER {
  VELK_XML_TREE_READER(uint32_t flags, VELK_XML_ELEMENT_END_FN onEnd, void *user)
      : container(VELK_XMLNode_new(VELK_XMLNodeTypeTag, "root")),
        builder(container.get(), flags,
                onEnd ? velk_xml::TreeBuilder::EndHook(
                            [onEnd, user](VELK_XMLNODE *element, int depth) { return onEnd(element, depth, user); })
                      : velk_xml::TreeBuilder::EndHook()),
        parser(builder, flags, false) {}

  // Must stay declared before builder, and builder before parser: members are initialised in this
  // order, and each constructor uses the member before it.
  velk::XmlNodePtr container;
  velk_xml::TreeBuilder builder;
  velk_xml::EventParser parser;
  int result = 0;
};

VELK_XML_TREE_READER *VELK_XMLTreeReader_new(uint32_t flags, VELK_XML_ELEMENT_END_FN onEnd, void *user) {
  return new VELK_XML_TREE_READER(flags, onEnd, user);
}

void VELK_XMLTreeReader_free(VELK_XML_TREE_READER *reader) { delete reader; }

int VELK_XMLTreeReader_Feed(VELK_XML_TREE_READER *reader, const char *bytes, size_t len, int isFinal) {
  if (!reader || (!bytes && len > 0)) return VELK_ERROR_INVALID;
  // A negative result sticks: later calls return it and the parser gets no more bytes.
  if (reader->result < 0) return reader->result;
  reader->result = reader->parser.feed(bytes ? bytes : "", len, isFinal != 0);
  return reader->result;
}

VELK_XMLNODE *VELK_XMLTreeReader_GetRoot(const VELK_XML_TREE_READER *reader) {
  return reader ? reader->container.get() : nullptr;
}
