#pragma once
// Owning holders for the library objects the tool makes: each frees its object with the
// object's own _free function when it goes out of scope.
#include <memory>

#include <strovia/strovia.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>

namespace stvtool {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *object) const {
    FreeFn(object);
  }
};

using BufferPtr = std::unique_ptr<VELK_BUFFER, FreeWith<VELK_Buffer_free>>;
using StringListPtr = std::unique_ptr<VELK_STRINGLIST, FreeWith<VELK_StringList_free>>;
using DatePtr = std::unique_ptr<VELK_DATE, FreeWith<VELK_Date_free>>;
using XmlNodePtr = std::unique_ptr<VELK_XMLNODE, FreeWith<VELK_XMLNode_free>>;
using DbNodePtr = std::unique_ptr<VELK_DB_NODE, FreeWith<VELK_DB_Group_free>>;
using GuiPtr = std::unique_ptr<VELK_GUI, FreeWith<VELK_Gui_free>>;

using ColumnPtr = std::unique_ptr<STV_COLUMN, FreeWith<STV_Column_free>>;
using ColumnListPtr = std::unique_ptr<STV_COLUMN_LIST, FreeWith<STV_Column_List_free>>;
using ObjectPtr = std::unique_ptr<STV_OBJECT, FreeWith<STV_Object_free>>;
using UserPtr = std::unique_ptr<STV_USER, FreeWith<STV_User_free>>;
using UserListPtr = std::unique_ptr<STV_USER_LIST, FreeWith<STV_User_List_free>>;
using GroupPtr = std::unique_ptr<STV_GROUP, FreeWith<STV_Group_free>>;
using GroupListPtr = std::unique_ptr<STV_GROUP_LIST, FreeWith<STV_Group_List_free>>;

// A new empty buffer with room for size bytes to begin with.
inline BufferPtr newBuffer(uint32_t size) { return BufferPtr(VELK_Buffer_new(nullptr, size, 0, 0)); }

}  // namespace stvtool
