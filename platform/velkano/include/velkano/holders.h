#pragma once
// Owning holders for the utility library's objects: a unique_ptr that frees what it holds
// with the type's own _free function when it goes out of scope.
#include <cstdint>
#include <memory>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkano/outfile.h>
#include <velkano/stringlist.h>
#include <velkano/xml.h>

namespace velk {

// The deleter that hands the object to FreeFn.
template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *object) const {
    FreeFn(object);
  }
};

// A holder of T freed with FreeFn, for any library's type.
template <typename T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

using BufferPtr = Owned<VELK_BUFFER, VELK_Buffer_free>;
using StringListPtr = Owned<VELK_STRINGLIST, VELK_StringList_free>;
using DatePtr = Owned<VELK_DATE, VELK_Date_free>;
using XmlNodePtr = Owned<VELK_XMLNODE, VELK_XMLNode_free>;
using DbNodePtr = Owned<VELK_DB_NODE, VELK_DB_Group_free>;
using GuiPtr = Owned<VELK_GUI, VELK_Gui_free>;
using OutFilePtr = Owned<VELK_OUTFILE, VELK_OutFile_free>;

// A new empty buffer with room for size bytes to begin with.
inline BufferPtr newBuffer(uint32_t size) { return BufferPtr(VELK_Buffer_new(nullptr, size, 0, 0)); }

}  // namespace velk
