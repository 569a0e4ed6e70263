/*
 * Implements the calls on groups and group lists. Name and permission accessors are generated by
 * the shared macros, and walking a list goes from group to group without needing the list itself.
 */
#include "userdb/userdb_internal.h"

using GroupList = stv::OwnedList<STV_GROUP>;

STV_GROUP *STV_Group_new(void) { return new STV_GROUP(); }
void STV_Group_free(STV_GROUP *group) { delete group; }

// A new group also has id 0, so 0 does not prove that group was null.
uint32_t STV_Group_GetGroupId(const STV_GROUP *group) { return group ? group->id : 0; }
STV_DEFINE_NAME_ACCESSORS(STV_Group, STV_GROUP, GroupName)
STV_DEFINE_PERMISSIONS(STV_Group, STV_GROUP)

STV_GROUP *STV_Group_List_First(const STV_GROUP_LIST *list) { return list ? list->groups.first() : nullptr; }
STV_GROUP *STV_Group_List_Next(const STV_GROUP *group) { return GroupList::next(group); }
int STV_Group_List_GetCount(const STV_GROUP_LIST *list) { return list ? list->groups.count() : 0; }
STV_GROUP *STV_Group_List_GetByGroupId(const STV_GROUP_LIST *list, uint32_t groupId) {
  if (!list)
    return nullptr;
  // Linear search; with duplicate ids the first match wins. The pointer is borrowed from the list,
  // so the caller must not free it.
  for (const auto &group : list->groups.items())
    if (group->id == groupId)
      return group.get();
  return nullptr;
}
void STV_Group_List_free(STV_GROUP_LIST *list) { delete list; }
