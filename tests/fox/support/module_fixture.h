#pragma once
// Tests of one module on an open book: a window filled by a module manager, published as
// the application's, that holds the module under test.
#include <modules/ff_modulemanager.h>

#include "window_fixture.h"

namespace foxtest {

// An open book and window_ (title, w × h, not shown yet); the test starts the module in it
// with startModule and shows the window. The application's listener is unset after the test.
template <class Module>
class ModuleTest : public OwnerWindowTest<BookTest> {
protected:
  ModuleTest(const char *title, FXint w, FXint h) : OwnerWindowTest(title, w, h, OWNER_WITH_BOOK | OWNER_HIDDEN) {}

  void TearDown() override {
    app()->setListener(nullptr);
    OwnerWindowTest::TearDown();
  }
  // Puts a new module manager into window_ with the module (which reads an open book at
  // once); both are created at once when the window is.
  void startModule() {
    manager_ = new FF_ModuleManager(app(), window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    app()->setListener(manager_);
    module_ = new Module(manager_);
    manager_->addModule(module_);
    if (window_->id()) manager_->create();
  }

  FF_ModuleManager *manager_ = nullptr;
  Module *module_ = nullptr;
};

}  // namespace foxtest
