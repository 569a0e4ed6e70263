#pragma once
// Owning holders for the utility library's objects: a unique_ptr that frees what it holds
// with the type's own _free function when it goes out of scope.
#include <dirent.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <velkano/buffer.h>
#include <velkano/configmgr.h>
#include <velkano/crypt.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/digest.h>
#include <velkano/fslock.h>
#include <velkano/gui.h>
#include <velkano/http.h>
#include <velkano/idlist.h>
#include <velkano/outfile.h>
#include <velkano/passwordstore.h>
#include <velkano/process.h>
#include <velkano/sar.h>
#include <velkano/stringlist.h>
#include <velkano/syncio.h>
#include <velkano/url.h>
#include <velkano/vtime.h>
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

// The utility library's own types. Every layer names its holders <Type>Ptr in its own
// namespace (velk, stv, zv; generated records: be, br, hst), all aliases of Owned.
using BufferPtr = Owned<VELK_BUFFER, VELK_Buffer_free>;
using ConfigMgrPtr = Owned<VELK_CONFIGMGR, VELK_ConfigMgr_free>;
using CryptKeyPtr = Owned<VELK_CRYPT_KEY, VELK_Crypt_Key_free>;
using DatePtr = Owned<VELK_DATE, VELK_Date_free>;
using DbNodePtr = Owned<VELK_DB_NODE, VELK_DB_Group_free>;
using DialogPtr = Owned<VELK_DIALOG, VELK_Dialog_free>;
using FSLockPtr = Owned<VELK_FSLOCK, VELK_FSLock_free>;
using GuiPtr = Owned<VELK_GUI, VELK_Gui_free>;
using HttpSessionPtr = Owned<VELK_HTTPSESSION, VELK_HttpSession_free>;
using IdList64Ptr = Owned<VELK_IDLIST64, VELK_IdList64_free>;
using IdList64IteratorPtr = Owned<VELK_IDLIST64_ITERATOR, VELK_IdList64_Iterator_free>;
using MDigestPtr = Owned<VELK_MDIGEST, VELK_MDigest_free>;
using OutFilePtr = Owned<VELK_OUTFILE, VELK_OutFile_free>;
using PasswordStorePtr = Owned<VELK_PASSWORD_STORE, VELK_PasswordStore_free>;
using ProcessPtr = Owned<VELK_PROCESS, VELK_Process_free>;
using SarWriterPtr = Owned<VELK_SAR_WRITER, VELK_SarWriter_free>;
using StringListPtr = Owned<VELK_STRINGLIST, VELK_StringList_free>;
using StringList2Ptr = Owned<VELK_STRINGLIST2, VELK_StringList2_free>;
using StringList2IteratorPtr = Owned<VELK_STRINGLIST2_ITERATOR, VELK_StringList2Iterator_free>;
using SyncIoPtr = Owned<VELK_SYNCIO, VELK_SyncIo_free>;
using TimePtr = Owned<VELK_TIME, VELK_Time_free>;
using UrlPtr = Owned<VELK_URL, VELK_Url_free>;
using XmlContextPtr = Owned<VELK_XML_CONTEXT, VELK_XmlCtx_free>;
using XmlNodePtr = Owned<VELK_XMLNODE, VELK_XMLNode_free>;

// The C library's objects that every layer, tool and test opens: a stream closed with
// fclose, a folder listing closed with closedir, a text allocated with malloc.
using FilePtr = Owned<FILE, std::fclose>;
using DirPtr = Owned<DIR, closedir>;
using MallocTextPtr = Owned<char, std::free>;

// A new empty buffer with room for size bytes to begin with.
inline BufferPtr newBuffer(uint32_t size) { return BufferPtr(VELK_Buffer_new(nullptr, size, 0, 0)); }

}  // namespace velk
