#pragma once
// A module's settings group "modules"/<id>: read once at the module's start and written
// back when it ends. Failures are only logged.
#include <cstdint>

#include <fx.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include <app/ff_dialogconfig.h>

class FF_Module;

// A copy of the module's group that the module keeps, NULL when it cannot be read (the
// module then builds no page).
velk::DbNodePtr ffReadModuleSettings(FF_Module *module, const char *id);
// Replaces the stored group by settings under the group's lock.
void ffWriteModuleSettings(FF_Module *module, const char *id, VELK_DB_NODE *settings);

// The column layout of a page's tree or table w in the sub-group name of the settings db the
// page gets (db NULL: nothing). Restored only from a sub-group that exists; stored into the
// sub-group made anew, whose "sortByColumn" stays -1 unless a header shows an arrow.
template <class Widget>
void ffRestorePageLayout(Widget *w, VELK_DB_NODE *db, const char *name) {
  if (db) ffRestoreHeaders(w, VELK_DB_GetGroup(db, VELK_DB_FLAGS_PATHMUSTEXIST, name), kFF_HeaderConfigKeys);
}
template <class Widget>
void ffStorePageLayout(const Widget *w, VELK_DB_NODE *db, const char *name) {
  VELK_DB_NODE *group = db ? VELK_DB_GetGroup(db, VELK_DB_FLAGS_OVERWRITE_GROUPS, name) : nullptr;
  if (group == nullptr) return;
  VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, kFF_HeaderConfigKeys.sortByColumn, -1);
  ffStoreHeaders(w, group, kFF_HeaderConfigKeys);
}

// The layout of an opened account's table in the sub-group name of the page's settings db:
// restored from name/"acc-<account id in hex>", for an account without one from name/"last"
// (the layout stored last); stored into both.
template <class Widget>
void ffRestoreAccountLayout(Widget *w, VELK_DB_NODE *db, const char *name, uint32_t accountId) {
  VELK_DB_NODE *page = db ? VELK_DB_GetGroup(db, VELK_DB_FLAGS_PATHMUSTEXIST, name) : nullptr;
  if (page == nullptr) return;
  VELK_DB_NODE *group = VELK_DB_GetGroup(page, VELK_DB_FLAGS_PATHMUSTEXIST, FXStringFormat("acc-%x", accountId).text());
  if (group == nullptr) group = VELK_DB_GetGroup(page, VELK_DB_FLAGS_PATHMUSTEXIST, "last");
  ffRestoreHeaders(w, group, kFF_HeaderConfigKeys);
}
template <class Widget>
void ffStoreAccountLayout(const Widget *w, VELK_DB_NODE *db, const char *name, uint32_t accountId) {
  VELK_DB_NODE *page = db ? VELK_DB_GetGroup(db, VELK_DB_FLAGS_DEFAULT, name) : nullptr;
  if (page == nullptr) return;
  const FXString own = FXStringFormat("acc-%x", accountId);
  ffStorePageLayout(w, page, own.text());
  VELK_DB_NODE *group = VELK_DB_GetGroup(page, VELK_DB_FLAGS_PATHMUSTEXIST, own.text());
  VELK_DB_NODE *last = VELK_DB_GetGroup(page, VELK_DB_FLAGS_OVERWRITE_GROUPS, "last");
  if (group != nullptr && last != nullptr) VELK_DB_AddGroupChildren(last, group);
}
