#pragma once
// Owning holders for the object database's objects: each frees what it holds with the
// type's own _free function when it goes out of scope.
#include <strovia/strovia.h>
#include <velkano/holders.h>

namespace stv {

using ColumnPtr = velk::Owned<STV_COLUMN, STV_Column_free>;
using ColumnListPtr = velk::Owned<STV_COLUMN_LIST, STV_Column_List_free>;
using DbPtr = velk::Owned<STV_DB, STV_DB_free>;
using ObjectChecksPtr = velk::Owned<STV_DB_OBJECT_CHECKS, STV_DB_ObjectChecks_free>;
using GroupPtr = velk::Owned<STV_GROUP, STV_Group_free>;
using GroupListPtr = velk::Owned<STV_GROUP_LIST, STV_Group_List_free>;
using ObjectPtr = velk::Owned<STV_OBJECT, STV_Object_free>;
using QueryPtr = velk::Owned<STV_QUERY, STV_Query_free>;
using SessionDescrPtr = velk::Owned<STV_SESSIONDESCR, STV_SessionDescr_free>;
using SessionDescrListPtr = velk::Owned<STV_SESSIONDESCR_LIST, STV_SessionDescr_List_free>;
using UserPtr = velk::Owned<STV_USER, STV_User_free>;
using UserListPtr = velk::Owned<STV_USER_LIST, STV_User_List_free>;
using ValuePtr = velk::Owned<STV_VALUE, STV_Value_free>;

}  // namespace stv
