#pragma once
// Tests of what a dialog or view announces to the modules: an open book and a shown window
// holding a module manager with one recording module.
#include <string>
#include <vector>

#include <modules/ff_modulemanager.h>

#include "recording_module.h"
#include "window_fixture.h"

namespace foxtest {

// An OwnerWindowTest on an open book whose window holds a module manager, published as the
// application's listener while the test runs, with one RecordingModule (moduleId,
// moduleName) that notes every event it receives in events_.
class RecordingWindowTest : public OwnerWindowTest<BookTest> {
protected:
  RecordingWindowTest(const char *title, FXint w, FXint h, int moduleId = 1, const char *moduleName = "m")
      : OwnerWindowTest(title, w, h, foxtest::OWNER_WITH_BOOK), moduleId_(moduleId), moduleName_(moduleName) {}

  void fillWindow() override {
    auto *manager = new FF_ModuleManager(app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    app()->setListener(manager);
    manager->addModule(new RecordingModule(manager, moduleId_, moduleName_.c_str(), &events_));
  }
  void TearDown() override {
    app()->setListener(nullptr);
    OwnerWindowTest::TearDown();
  }
  // The table changes announced since the last call ("tableChanged26", ...).
  std::vector<std::string> signals() {
    const std::string prefix = moduleName_ + ":";
    std::vector<std::string> out;
    for (const std::string &e : events_)
      if (e.rfind(prefix + "tableChanged", 0) == 0) out.push_back(e.substr(prefix.size()));
    events_.clear();
    return out;
  }

  std::vector<std::string> events_;

private:
  int moduleId_;
  std::string moduleName_;
};

}  // namespace foxtest
