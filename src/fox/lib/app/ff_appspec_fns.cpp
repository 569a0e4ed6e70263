/*
 * Finds a spec by walking the list from its start, so of two equal names the earlier one is
 * returned.
 */
#include <app/ff_appspec.h>

#include <strings.h>

FF_APPSPEC *FF_AppSpec_List_GetByName(const FF_APPSPEC_LIST *list, const char *name) {
  if (list == nullptr) return nullptr;
  for (FF_APPSPEC *spec = FF_AppSpec_List_First(list); spec; spec = FF_AppSpec_List_Next(spec)) {
    const char *specName = FF_AppSpec_GetName(spec);
    if (specName == nullptr || name == nullptr) {
      // At least one name is missing here, so the pointers are equal only when both are;
      // strcasecmp never sees a null.
      if (specName == name) return spec;
    } else if (strcasecmp(specName, name) == 0) {
      return spec;
    }
  }
  return nullptr;
}
