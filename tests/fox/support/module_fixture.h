#pragma once
// Tests of one module on an open book: a window filled by a module manager, published as
// the application's, that holds the module under test.
#include <modules/ff_modulemanager.h>

#include "foxbook.h"

namespace foxtest {

template <class Module>
class ModuleTest : public BookTest {
protected:
  void TearDown() override {
    app()->setListener(nullptr);
    delete window_;
    BookTest::TearDown();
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

  FXMainWindow *window_ = nullptr;
  FF_ModuleManager *manager_ = nullptr;
  Module *module_ = nullptr;
};

}  // namespace foxtest
