#pragma once
// The fixture of the picker tests: an open book, a module manager whose recording module
// notes the table changes, and the program's dialog entries kept for the test's stubs.
#include <string>
#include <vector>

#include <modules/ff_modulemanager.h>

#include <app/ff_dialogentries.h>

#include "foxbook.h"
#include "recording_module.h"

namespace pickertest {

class PickerBookTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    window_ = guitest::newWindow("picker owner", 400, 300);
    auto *manager = new FF_ModuleManager(foxtest::app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    manager->addModule(new foxtest::RecordingModule(manager, 1, "m", &events_));
    foxtest::app()->setListener(manager);
    guitest::showWindow(window_);
  }
  void TearDown() override {
    guitest::dropPendingActions();
    foxtest::app()->setListener(nullptr);
    delete window_;
    BookTest::TearDown();
  }
  // The table changes announced since the last call ("tableChanged26", ...).
  std::vector<std::string> signals() {
    std::vector<std::string> out;
    for (const std::string &e : events_)
      if (e.rfind("m:tableChanged", 0) == 0) out.push_back(e.substr(2));
    events_.clear();
    return out;
  }

  FF_DialogEntriesScope scope_;
  FXMainWindow *window_ = nullptr;
  std::vector<std::string> events_;
};

}  // namespace pickertest
