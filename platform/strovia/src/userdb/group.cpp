#include "userdb/userdb_internal.h"

using List = stv::OwnedList<STV_GROUP>;

STV_GROUP *STV_Group_new(void) { return new STV_GROUP(); }
void STV_Group_free(STV_GROUP *group) { delete group; }

uint32_t STV_Group_GetGroupId(const STV_GROUP *group) { return group ? group->id : 0; }
const char *STV_Group_GetGroupName(const STV_GROUP *group) {
  return group && group->hasName ? group->name.c_str() : nullptr;
}
void STV_Group_SetGroupName(STV_GROUP *group, const char *name) {
  if (!group)
    return;
  group->hasName = name != nullptr;
  group->name = name ? name : "";
}
uint32_t STV_Group_GetPermissions(const STV_GROUP *group) { return group ? group->permissions : 0; }
void STV_Group_AddPermissions(STV_GROUP *group, uint32_t mask) {
  if (group)
    group->permissions |= mask;
}

STV_GROUP *STV_Group_List_First(const STV_GROUP_LIST *list) { return list ? list->groups.first() : nullptr; }
STV_GROUP *STV_Group_List_Next(const STV_GROUP *group) { return List::next(group); }
int STV_Group_List_GetCount(const STV_GROUP_LIST *list) { return list ? list->groups.count() : 0; }
STV_GROUP *STV_Group_List_GetByGroupId(const STV_GROUP_LIST *list, uint32_t groupId) {
  if (!list)
    return nullptr;
  for (const auto &group : list->groups.items())
    if (group->id == groupId)
      return group.get();
  return nullptr;
}
void STV_Group_List_free(STV_GROUP_LIST *list) { delete list; }
