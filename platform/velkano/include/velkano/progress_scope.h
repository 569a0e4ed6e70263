#pragma once
// A progress display of the installed GUI that lives for one scope: started on
// construction, ended on every way out.
#include <cstdint>

#include <velkano/gui.h>

namespace velk {

class ScopedProgress {
public:
  ScopedProgress(uint32_t flags, const char *title, const char *text, uint64_t total, uint32_t parentId = 0)
      : id_(VELK_Gui_ProgressStart(flags, title, text, total, parentId)) {}
  ~ScopedProgress() {
    if (id_) VELK_Gui_ProgressEnd(id_);
  }
  ScopedProgress(const ScopedProgress &) = delete;
  ScopedProgress &operator=(const ScopedProgress &) = delete;

  // 0 when no GUI shows progress displays.
  uint32_t id() const { return id_; }
  // → 0, or VELK_ERROR_USER_ABORTED when the user aborted.
  int advance(uint64_t progress) { return id_ ? VELK_Gui_ProgressAdvance(id_, progress) : 0; }

private:
  uint32_t id_;
};

}  // namespace velk
