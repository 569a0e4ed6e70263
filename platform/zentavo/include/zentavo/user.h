#pragma once
// Banking users: one login at one bank. A user names the provider that speaks to the bank
// ("testbank", a real protocol), the login and customer ids, the server address and the
// chosen TAN method; the provider keeps what it learns from the bank (system ids, bank
// parameters, offered TAN methods) in the user's provider data. Account specs point at
// their user with ZV_AccountSpec_GetUniqueUserId.
//
// No secret is ever part of a user: PINs and TANs are asked through the GUI per session.
#include <cstdint>

typedef struct ZV_BANKING ZV_BANKING;
typedef struct ZV_USER ZV_USER;
typedef struct ZV_USER_LIST ZV_USER_LIST;
typedef struct VELK_DB_NODE VELK_DB_NODE;

// Text fields of a user: getters give the text or NULL, setters copy (NULL or "" clears).
//   Provider    provider name ("testbank", ...)
//   UserName    name shown to the person (free text)
//   UserId      login id at the bank
//   CustomerId  customer id at the bank (often the login id)
//   Country     two-letter country of the bank ("de")
//   BankCode    bank code of the bank
//   ServerUrl   where the provider reaches the bank (for the test bank: its script file)
//   TanMethod   the provider's id of the TAN method the user chose ("" = let the provider pick)
#define ZV_USER_TEXT_FIELDS(X) \
  X(Provider, provider)        \
  X(UserName, userName)        \
  X(UserId, userId)            \
  X(CustomerId, customerId)    \
  X(Country, country)          \
  X(BankCode, bankCode)        \
  X(ServerUrl, serverUrl)      \
  X(TanMethod, tanMethod)

ZV_USER *ZV_User_new(void);
void ZV_User_free(ZV_USER *user);
ZV_USER *ZV_User_dup(const ZV_USER *user);
uint32_t ZV_User_GetUniqueId(const ZV_USER *user);
void ZV_User_SetUniqueId(ZV_USER *user, uint32_t id);
#define ZV_DECLARE_USER_TEXT(Name, key)                     \
  const char *ZV_User_Get##Name(const ZV_USER *user);       \
  void ZV_User_Set##Name(ZV_USER *user, const char *text);
ZV_USER_TEXT_FIELDS(ZV_DECLARE_USER_TEXT)
#undef ZV_DECLARE_USER_TEXT

// The provider's own data of the user (owned by the user, created empty on first use,
// stored and copied with it). Providers must not put secrets here.
VELK_DB_NODE *ZV_User_GetProviderData(ZV_USER *user);

// Stored form (the user file of the handle) → 0 or negative; NULL for malformed data.
int ZV_User_toDb(const ZV_USER *user, VELK_DB_NODE *group);
ZV_USER *ZV_User_fromDb(VELK_DB_NODE *group);

ZV_USER_LIST *ZV_User_List_new(void);
// Frees the list with its users. NULL is ignored.
void ZV_User_List_free(ZV_USER_LIST *list);
// Appends and takes over the user.
void ZV_User_List_Add(ZV_USER_LIST *list, ZV_USER *user);
ZV_USER *ZV_User_List_First(const ZV_USER_LIST *list);
ZV_USER *ZV_User_List_Next(const ZV_USER *user);
unsigned int ZV_User_List_GetCount(const ZV_USER_LIST *list);
ZV_USER *ZV_User_List_GetByUniqueId(const ZV_USER_LIST *list, uint32_t id);

// The stored users (file "users.conf" of the layer's folder, read and written under its
// lock) → 0 or negative (-33 when the handle is not initialised).
int ZV_Banking_GetUserList(const ZV_BANKING *banking, ZV_USER_LIST **list);
// A copy of the user with that id → 0, -51 when unknown.
int ZV_Banking_GetUserByUniqueId(const ZV_BANKING *banking, uint32_t uniqueId, ZV_USER **user);
// Stores a copy, replacing the stored user of the same id; id 0 first gets a fresh id
// (written back into user) → 0 or negative.
int ZV_Banking_AddUser(ZV_BANKING *banking, ZV_USER *user);
// Removes the user → 0, -51 when unknown. Its account specs stay, without a user.
int ZV_Banking_DeleteUser(ZV_BANKING *banking, uint32_t uniqueId);
