// XML export of a database: tables, columns and objects in their text forms.
#include "stvtest.h"

#include <strovia/xmlfile.h>
#include <velkano/xml.h>
#include <velkano/holders.h>

using namespace stvtest;

namespace {

// Builds one object with fields of several kinds, exports the database and walks the tree by tag
// and attribute: "database", then the "table" named "records", then its "columns" and "objects".
TEST(Xml, ExportHoldsTablesColumnsAndObjects) {
  Book book;
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  // The object's id 7 and its field kId are separate things: the element is later found by the
  // attribute id "7", while the field "id" reads 42.
  stv::ObjectPtr object = MakeObject(book.table(), 7, kFieldCount);
  STV_Object_SetFieldInt64(object.get(), kId, 42);
  STV_Object_SetFieldString(object.get(), kName, "<Müller & Söhne>");
  // The bytes 0x01 and 0xAB must come out as "01AB": two upper-case digits for each byte, with the
  // leading zero kept and no blank between them.
  const char bytes[] = {'\x01', '\xab'};
  STV_Object_SetField(object.get(), kData, bytes, 2);
  STV_Object_SetFieldString(object.get(), kAmount, "-3.25");
  ASSERT_EQ(0, STV_DB_AddObject(book.db(), book.table(), object.get()));
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));

  // The holder owns the tree. The plain node pointers taken below point into it, so root has to
  // outlive them.
  velk::XmlNodePtr root(STV_Db_ToXml(book.db()));
  ASSERT_TRUE(root);
  VELK_XMLNODE *database = VELK_XMLNode_FindFirstTag(root.get(), "database", nullptr, nullptr);
  ASSERT_TRUE(database);
  VELK_XMLNODE *table = VELK_XMLNode_FindFirstTag(database, "table", "name", "records");
  ASSERT_TRUE(table);
  VELK_XMLNODE *columns = VELK_XMLNode_FindFirstTag(table, "columns", nullptr, nullptr);
  VELK_XMLNODE *column = VELK_XMLNode_FindFirstTag(columns, "column", "name", "amount");
  ASSERT_TRUE(column);
  EXPECT_STREQ("value", VELK_XMLNode_GetProperty(column, "type", nullptr));
  VELK_XMLNODE *objects = VELK_XMLNode_FindFirstTag(table, "objects", nullptr, nullptr);
  VELK_XMLNODE *element = VELK_XMLNode_FindFirstTag(objects, "object", "id", "7");
  ASSERT_TRUE(element);
  // Tells three states apart: no field element gives "<missing>", an element without a data child
  // gives an empty string, and otherwise the text of the first child is returned.
  auto fieldText = [&](const char *name) -> std::string {
    VELK_XMLNODE *field = VELK_XMLNode_FindFirstTag(element, "field", "name", name);
    if (!field)
      return "<missing>";
    VELK_XMLNODE *data = VELK_XMLNode_GetChild(field);
    return data ? VELK_XMLNode_GetData(data) : "";
  };
  EXPECT_EQ("42", fieldText("id"));
  EXPECT_EQ("<Müller & Söhne>", fieldText("name"));
  EXPECT_EQ("01AB", fieldText("data"));
  EXPECT_EQ("-3.25", fieldText("amount"));
  EXPECT_EQ("<missing>", fieldText("date"));  // unset fields are left out

  velk::BufferPtr text = MakeBuffer();
  ASSERT_EQ(0, VELK_XMLNode_toBuffer(root.get(), text.get(), 0xC3));
  // The tree holds the name unescaped, as the comparison above shows. Escaping happens when the
  // text is written, so "<M" turns into "&lt;M" here.
  EXPECT_NE(std::string::npos, Text(text).find("&lt;M"));
}

// A text XML cannot carry is exported as the hexadecimal of its bytes, marked so, and the
// document can be written.
TEST(Xml, TextsXmlCannotCarryGoInHex) {
  Book book;
  // 0xE9 followed by 0x07 is not valid UTF-8, and 0x07 is a control character that XML 1.0 does
  // not allow.
  uint32_t oid = book.add(1, "caf\xE9\x07");
  velk::XmlNodePtr root(STV_Db_ToXml(book.db()));
  ASSERT_TRUE(root);
  VELK_XMLNODE *database = VELK_XMLNode_FindFirstTag(root.get(), "database", nullptr, nullptr);
  VELK_XMLNODE *table = VELK_XMLNode_FindFirstTag(database, "table", "name", "records");
  VELK_XMLNODE *objects = VELK_XMLNode_FindFirstTag(table, "objects", nullptr, nullptr);
  VELK_XMLNODE *element =
      VELK_XMLNode_FindFirstTag(objects, "object", "id", std::to_string(oid).c_str());
  ASSERT_TRUE(element);
  VELK_XMLNODE *field = VELK_XMLNode_FindFirstTag(element, "field", "name", "name");
  ASSERT_TRUE(field);
  EXPECT_STREQ("hex", VELK_XMLNode_GetProperty(field, "encoding", nullptr));
  // This form puts a blank between the bytes, unlike the "01AB" of a data field. The "encoding"
  // property tells a reader that the text has to be turned back into bytes.
  EXPECT_STREQ("63 61 66 E9 07", VELK_XMLNode_GetData(VELK_XMLNode_GetChild(field)));
  velk::BufferPtr text = MakeBuffer();
  EXPECT_EQ(0, VELK_XMLNode_toBuffer(root.get(), text.get(), 0xC3));
}

// The file written one object at a time holds the text of the whole tree: tables with
// objects, an empty table and texts that need escaping or hex, many objects across pieces.
TEST(Xml, TheStreamedFileIsTheTextOfTheTree) {
  Book book;
  auto columns = MakeColumns(RecordColumns());
  // This table never gets an object, so that the "<objects/>" form is covered as well.
  ASSERT_EQ(0, STV_DB_CreateTable(book.db(), "empty", 0x60001, columns.get()));
  ASSERT_EQ(0, STV_DB_BeginEdit(book.db(), 0));
  book.addInEdit(1, "<Müller & Söhne>\nline two");
  book.addInEdit(2, "caf\xE9\x07");
  for (int i = 0; i < 2000; i++) book.addInEdit(100 + i, "filler");
  ASSERT_EQ(0, STV_DB_EndEdit(book.db(), 0));
  // Both writers get the same flags, as their outputs are compared byte for byte.
  const uint32_t flags = VELK_XML_FLAGS_HANDLE_HEADERS | VELK_XML_FLAGS_HANDLE_COMMENTS | VELK_XML_FLAGS_INDENT |
                         VELK_XML_FLAGS_UTF8;
  velk::XmlNodePtr root(STV_Db_ToXml(book.db()));
  ASSERT_TRUE(root);
  velk::BufferPtr tree = MakeBuffer();
  ASSERT_EQ(0, VELK_XMLNode_toBuffer(root.get(), tree.get(), flags));

  const std::string path = book.dir().file("dump.xml");
  ASSERT_EQ(0, STV_Db_WriteXmlFile(book.db(), path.c_str(), flags));
  EXPECT_EQ(Text(tree), testsupport::readFile(path));
  EXPECT_NE(std::string::npos, Text(tree).find("<objects/>"));  // the empty table

  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  // A closed database has to give a negative result, not an empty file reported as success.
  EXPECT_GT(0, STV_Db_WriteXmlFile(book.db(), book.dir().file("closed.xml").c_str(), flags));
}

// The tree export returns a node and no error code, so null is its one sign of failure.
TEST(Xml, ClosedDatabaseGivesNull) {
  Book book;
  ASSERT_EQ(0, STV_DB_Close(book.db(), 0));
  EXPECT_EQ(nullptr, STV_Db_ToXml(book.db()));
}

}  // namespace
