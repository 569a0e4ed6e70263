// Account specs and their lists; stored form used by the account file of the handle.
#include <zentavo/accountspec.h>

#include "common.h"
#include "limits_internal.h"
#include "owning_chain.h"

#include <velkano/error.h>

#include <map>
#include <memory>

// Keeps account specs as records of two ids, a set of text fields and a map of transaction limits
// by command, and converts them to and from database groups. The table ZV_ACCOUNTSPEC_TEXT_FIELDS
// is expanded for the members, the accessors, the writer and the reader, so a text field added
// there reaches all four. Limits are stored as one "limits" group per command, and the command
// written into it becomes the map key again on loading.
struct ZV_ACCOUNTSPEC {
  uint32_t uniqueId = 0;
  uint32_t uniqueUserId = 0;
#define ZV_SPEC_MEMBER(Name, key) std::string key;
  ZV_ACCOUNTSPEC_TEXT_FIELDS(ZV_SPEC_MEMBER)
#undef ZV_SPEC_MEMBER
  std::map<int, ZV_TRANSACTIONLIMITS> limitsByCommand;
  ZV_ACCOUNTSPEC *next = nullptr;  // set while in a list
};

struct ZV_ACCOUNTSPEC_LIST {
  zv::OwningChain<ZV_ACCOUNTSPEC, ZV_AccountSpec_free> entries;
};

ZV_DEFINE_CHAIN_RECORD(ZV_AccountSpec, ZV_ACCOUNTSPEC)

ZV_DEFINE_FIELD_ACCESSORS(ZV_AccountSpec, ZV_ACCOUNTSPEC, UniqueId, uint32_t, uniqueId)
ZV_DEFINE_FIELD_ACCESSORS(ZV_AccountSpec, ZV_ACCOUNTSPEC, UniqueUserId, uint32_t, uniqueUserId)

#define ZV_DEFINE_SPEC_TEXT(Name, key) ZV_DEFINE_TEXT_ACCESSORS(ZV_AccountSpec, ZV_ACCOUNTSPEC, Name, key)
ZV_ACCOUNTSPEC_TEXT_FIELDS(ZV_DEFINE_SPEC_TEXT)
#undef ZV_DEFINE_SPEC_TEXT

const ZV_TRANSACTIONLIMITS *ZV_AccountSpec_GetTransactionLimitsForCommand(const ZV_ACCOUNTSPEC *spec,
                                                                           int command) {
  if (spec == nullptr)
    return nullptr;
  auto it = spec->limitsByCommand.find(command);
  // The pointer leads into the map: setting another command's limits leaves it valid, setting the
  // same command changes what it shows, and clearing that command ends it.
  return it == spec->limitsByCommand.end() ? nullptr : &it->second;
}

void ZV_AccountSpec_SetTransactionLimitsForCommand(ZV_ACCOUNTSPEC *spec, int command,
                                                   const ZV_TRANSACTIONLIMITS *limits) {
  if (spec == nullptr)
    return;
  // Removing the entry makes a later lookup give NULL instead of blank limits; a command without
  // an entry is left as is.
  if (limits == nullptr)
    spec->limitsByCommand.erase(command);
  else
    spec->limitsByCommand[command] = *limits;
}

int ZV_AccountSpec_toDb(const ZV_ACCOUNTSPEC *spec, VELK_DB_NODE *group) {
  if (spec == nullptr || group == nullptr)
    return VELK_ERROR_INVALID;
  // Ids pass through a signed integer: 4294967295 is written as -1, and the cast to uint32_t in
  // ZV_AccountSpec_fromDb restores it.
  int rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "uniqueId", int(spec->uniqueId));
  if (rv == 0 && spec->uniqueUserId != 0)
    rv = VELK_DB_SetIntValue(group, VELK_DB_FLAGS_OVERWRITE_VARS, "uniqueUserId",
                             int(spec->uniqueUserId));
// After the first failure the remaining fields are skipped, so an error can leave the group partly
// filled.
#define ZV_PUT_SPEC_TEXT(Name, key) \
  if (rv == 0)                      \
    rv = zv::putText(group, #key, spec->key);
  ZV_ACCOUNTSPEC_TEXT_FIELDS(ZV_PUT_SPEC_TEXT)
#undef ZV_PUT_SPEC_TEXT
  for (const auto &[command, limits] : spec->limitsByCommand) {
    if (rv != 0)
      break;
    VELK_DB_NODE *sub = VELK_DB_GetGroup(group, VELK_DB_FLAGS_CREATE_GROUP, "limits");
    if (sub == nullptr)
      return VELK_ERROR_GENERIC;
    rv = VELK_DB_SetIntValue(sub, VELK_DB_FLAGS_OVERWRITE_VARS, "command", command);
    if (rv == 0)
      rv = zv::limitsToDb(limits, sub);
  }
  return rv;
}

ZV_ACCOUNTSPEC *ZV_AccountSpec_fromDb(VELK_DB_NODE *group) {
  if (group == nullptr)
    return nullptr;
  auto spec = std::make_unique<ZV_ACCOUNTSPEC>();
  spec->uniqueId = uint32_t(VELK_DB_GetIntValue(group, "uniqueId", 0, 0));
  spec->uniqueUserId = uint32_t(VELK_DB_GetIntValue(group, "uniqueUserId", 0, 0));
#define ZV_GET_SPEC_TEXT(Name, key) spec->key = zv::getText(group, #key);
  ZV_ACCOUNTSPEC_TEXT_FIELDS(ZV_GET_SPEC_TEXT)
#undef ZV_GET_SPEC_TEXT
  for (VELK_DB_NODE *sub = VELK_DB_FindFirstGroup(group, "limits"); sub;
       sub = VELK_DB_FindNextGroup(sub, "limits")) {
    ZV_TRANSACTIONLIMITS limits;
    // The existence check is needed because the default 0 is also a valid command code. One bad
    // group rejects the whole spec, and the unique_ptr frees what was built.
    if (!VELK_DB_VariableExists(sub, "command") || !zv::limitsFromDb(sub, &limits))
      return nullptr;
    // If two groups carry the same command, the later one wins.
    spec->limitsByCommand[VELK_DB_GetIntValue(sub, "command", 0, 0)] = limits;
  }
  return spec.release();
}

ZV_DEFINE_CHAIN_LIST(ZV_AccountSpec, ZV_ACCOUNTSPEC, ZV_ACCOUNTSPEC_LIST)

ZV_DEFINE_CHAIN_LOOKUP(ZV_AccountSpec, ZV_ACCOUNTSPEC, ZV_ACCOUNTSPEC_LIST, UniqueId, uint32_t, uniqueId)
