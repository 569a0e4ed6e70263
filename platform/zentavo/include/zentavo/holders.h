#pragma once
// Owning holders for the banking layer's objects: each frees what it holds with the
// type's own _free function when it goes out of scope.
#include <velkano/holders.h>
#include <zentavo/banking.h>
#include <zentavo/imexporter.h>

namespace zv {

using BankingPtr = velk::Owned<ZV_BANKING, ZV_Banking_free>;
using ContextPtr = velk::Owned<ZV_IMEXPORTER_CONTEXT, ZV_ImExporterContext_free>;

}  // namespace zv
