#pragma once
// Owning holders for the library objects the tool makes: each frees its object with the
// object's own _free function when it goes out of scope.
#include <memory>

#include <engine/lib/book/be_book.h>
#include <velkano/buffer.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <zentavo/banking.h>
#include <zentavo/imexporter.h>

namespace brindorcli {

template <auto FreeFn>
struct FreeWith {
  template <typename T>
  void operator()(T *object) const {
    FreeFn(object);
  }
};

using BufferPtr = std::unique_ptr<VELK_BUFFER, FreeWith<VELK_Buffer_free>>;
using DbNodePtr = std::unique_ptr<VELK_DB_NODE, FreeWith<VELK_DB_Group_free>>;
using GuiPtr = std::unique_ptr<VELK_GUI, FreeWith<VELK_Gui_free>>;
using BankingPtr = std::unique_ptr<ZV_BANKING, FreeWith<ZV_Banking_free>>;
using ContextPtr = std::unique_ptr<ZV_IMEXPORTER_CONTEXT, FreeWith<ZV_ImExporterContext_free>>;

// A new empty buffer with room for size bytes to begin with.
inline BufferPtr newBuffer(uint32_t size) { return BufferPtr(VELK_Buffer_new(nullptr, size, 0, 1)); }

}  // namespace brindorcli
