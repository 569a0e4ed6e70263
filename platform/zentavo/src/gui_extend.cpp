// Which GUI answers the layer's requests to the user (PINs, TANs, messages).
#include "banking_internal.h"

#include <velkano/error.h>

#include <map>

namespace {
// One handle per extended GUI.
std::map<VELK_GUI *, ZV_BANKING *> &extendedGuis() {
  static std::map<VELK_GUI *, ZV_BANKING *> guis;
  return guis;
}
}  // namespace

int ZV_Gui_Extend(VELK_GUI *gui, ZV_BANKING *banking) {
  if (gui == nullptr || banking == nullptr)
    return VELK_ERROR_INVALID;
  auto &guis = extendedGuis();
  auto it = guis.find(gui);
  if (it != guis.end())
    it->second->gui = nullptr;
  if (banking->gui != nullptr)
    guis.erase(banking->gui);
  guis[gui] = banking;
  banking->gui = gui;
  return 0;
}

int ZV_Gui_Unextend(VELK_GUI *gui) {
  auto &guis = extendedGuis();
  auto it = guis.find(gui);
  if (it == guis.end())
    return VELK_ERROR_NOT_FOUND;
  it->second->gui = nullptr;
  guis.erase(it);
  return 0;
}

VELK_GUI *ZV_Banking_GetGui(const ZV_BANKING *banking) {
  return banking ? banking->gui : nullptr;
}
