#pragma once
// Keyed data that other modules attach to an object: each item has a key, the key's
// name, the data and a release function. Freeing the host releases every item first.
#include <cstdint>

#include <velkano/init.h>

typedef struct VELK_INHERITDATA VELK_INHERITDATA;
typedef struct VELK_INHERITDATA_LIST VELK_INHERITDATA_LIST;

// Releases data attached to baseData.
typedef void (*VELK_INHERIT_FREEDATAFN)(void *baseData, void *data);

// Key of a name: the same name always gives the same key within the process, and two
// names never share one.
uint32_t VELK_Inherit_MakeId(const char *name);

VELK_INHERITDATA_LIST *VELK_InheritDataList_new(void);
// Releases every item through its release function (last attached first), then the list.
void VELK_InheritDataList_free(VELK_INHERITDATA_LIST *list, void *baseData);
// Attaches an item. A key already in use is a programming error and aborts.
void VELK_InheritDataList_Add(VELK_INHERITDATA_LIST *list, const char *keyName, uint32_t key,
                              void *data, VELK_INHERIT_FREEDATAFN freeFn);
// Detaches the item of key without releasing it: 0, or VELK_ERROR_NOT_FOUND when absent.
int VELK_InheritDataList_Unlink(VELK_INHERITDATA_LIST *list, uint32_t key);

// Data attached under key, or NULL. wantCreate is accepted for callers and must be 0.
void *VELK_Inherit_FindData(VELK_INHERITDATA_LIST *list, uint32_t key, int wantCreate);
// Item attached under key, or NULL.
VELK_INHERITDATA *VELK_Inherit_FindEntry(VELK_INHERITDATA_LIST *list, uint32_t key);

// Member holding an object's list; put it into the struct of an inheritable type T.
#define VELK_INHERIT_ELEMENT(T) VELK_INHERITDATA_LIST *INHERIT__list

// Declarations of the per-type operations T__INHERIT_GETLIST/SETDATA/ISOFTYPE/UNLINK.
#define VELK_INHERIT_FUNCTION_DEFS(T)                                                       \
  VELK_INHERITDATA_LIST *T##__INHERIT_GETLIST(const T *element);                            \
  void T##__INHERIT_SETDATA(T *element, const char *typeName, uint32_t id, void *data,      \
                            VELK_INHERIT_FREEDATAFN freeFn);                                \
  int T##__INHERIT_ISOFTYPE(const T *element, uint32_t id);                                 \
  void T##__INHERIT_UNLINK(T *element, const char *typeName, uint32_t id)

// Bodies of the per-type operations (expand once, in the type's source file).
#define VELK_INHERIT_FUNCTIONS(T)                                                           \
  VELK_INHERITDATA_LIST *T##__INHERIT_GETLIST(const T *element) {                           \
    VELK_ASSERT(element);                                                                   \
    return element->INHERIT__list;                                                          \
  }                                                                                         \
  void T##__INHERIT_SETDATA(T *element, const char *typeName, uint32_t id, void *data,      \
                            VELK_INHERIT_FREEDATAFN freeFn) {                               \
    VELK_ASSERT(element);                                                                   \
    VELK_InheritDataList_Add(element->INHERIT__list, typeName, id, data, freeFn);           \
  }                                                                                         \
  int T##__INHERIT_ISOFTYPE(const T *element, uint32_t id) {                                \
    VELK_ASSERT(element);                                                                   \
    return VELK_Inherit_FindEntry(element->INHERIT__list, id) != nullptr;                   \
  }                                                                                         \
  void T##__INHERIT_UNLINK(T *element, const char *typeName, uint32_t id) {                 \
    (void)typeName;                                                                         \
    VELK_ASSERT(element);                                                                   \
    VELK_InheritDataList_Unlink(element->INHERIT__list, id);                                \
  }

// Creates the object's list (call in T_new).
#define VELK_INHERIT_INIT(T, element) ((element)->INHERIT__list = VELK_InheritDataList_new())
// Releases every attached item and the list (call first in T_free).
#define VELK_INHERIT_FINI(T, element)                                  \
  do {                                                                 \
    VELK_InheritDataList_free((element)->INHERIT__list, (element));    \
    (element)->INHERIT__list = nullptr;                                \
  } while (0)

