#pragma once
// The fixture of the entry dialogs' tests: an open book and a shown window whose module
// manager holds one recording module, so that the table broadcasts of each stored entry can
// be counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <modules/ff_modulemanager.h>

#include "foxbook.h"
#include "recording_module.h"

namespace foxtest {

class EntryLoopTest : public BookTest {
protected:
  // title: the window's title.
  void setUpWindow(const char *title) {
    window_ = guitest::newWindow(title, 600, 300);
    auto *manager = new FF_ModuleManager(app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    app()->setListener(manager);
    manager->addModule(new RecordingModule(manager, 1, "m", &events_));
    guitest::showWindow(window_);
  }
  void TearDown() override {
    app()->setListener(nullptr);
    delete window_;
    BookTest::TearDown();
  }
  // How often the table was broadcast as changed.
  int broadcasts(int table) const {
    return (int)std::count(events_.begin(), events_.end(), "m:tableChanged" + std::to_string(table));
  }
  // The value as the engine writes it, "(none)" for an absent one.
  static std::string text(const STV_VALUE *v) { return valueText(v); }
  FXMainWindow *window_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace foxtest
