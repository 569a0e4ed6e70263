// Progress displays of the installed GUI. Id 0 addresses the innermost open display;
// with none open a log line goes to the log and the other calls do nothing.
#include <algorithm>
#include <string>

#include <velkano/logger.h>

#include "gui_internal.h"

namespace {

// The GUI and the display an id addresses, or a null GUI when there is none.
std::pair<VELK_GUI *, uint32_t> resolve(uint32_t id) {
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui) return {nullptr, 0};
  if (id == 0) {
    if (gui->openProgress.empty()) return {nullptr, 0};
    id = gui->openProgress.back();
  }
  return {gui, id};
}

}  // namespace

uint32_t VELK_Gui_ProgressStart(uint32_t flags, const char *title, const char *text, uint64_t total,
                                uint32_t parentId) {
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui || !gui->progressStartFn) return 0;
  uint32_t id = gui->progressStartFn(gui, flags, title, text, total, parentId);
  if (id) gui->openProgress.push_back(id);
  return id;
}

int VELK_Gui_ProgressAdvance(uint32_t id, uint64_t progress) {
  auto [gui, target] = resolve(id);
  if (!gui || !gui->progressAdvanceFn) return 0;
  // "One step" also arrives as -2.
  if (progress == static_cast<uint64_t>(-2)) progress = VELK_GUI_PROGRESS_ONE;
  return gui->progressAdvanceFn(gui, target, progress);
}

int VELK_Gui_ProgressLog(uint32_t id, int level, const char *text) {
  auto [gui, target] = resolve(id);
  if (!gui || !gui->progressLogFn) {
    VELK_Logger_Log(nullptr, level, text ? text : "");
    return 0;
  }
  return gui->progressLogFn(gui, target, level, text ? text : "");
}

int VELK_Gui_ProgressLog2(uint32_t id, int level, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = velk_gui::formatV(format, args);
  va_end(args);
  return VELK_Gui_ProgressLog(id, level, text.c_str());
}

int VELK_Gui_ProgressEnd(uint32_t id) {
  auto [gui, target] = resolve(id);
  if (!gui) return 0;
  auto &open = gui->openProgress;
  auto it = std::find(open.begin(), open.end(), target);
  if (it != open.end()) open.erase(it);
  return gui->progressEndFn ? gui->progressEndFn(gui, target) : 0;
}
