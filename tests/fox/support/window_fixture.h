#pragma once
// Fixtures of the tests that need a top-level window: one widget filling it, or a shown
// window that owns the dialogs under test.
#include <type_traits>

#include <fx.h>

#include "foxbook.h"

namespace foxtest {

// Before each test a window titled title, w × h, holding a W made as the toolkit's lists are
// (parent, no target, options LAYOUT_FILL_X | LAYOUT_FILL_Y | moreOptions) and created; after
// it the window is deleted with the widget. Base is the engine's fixture: FoxTest, or BookTest
// where the widget reads a book. A fixture that fills the widget before it is created gives
// create = false and creates it itself.
template <class W, class Base = BookTest>
class WidgetWindowTest : public Base {
protected:
  WidgetWindowTest(const char *title, FXint w, FXint h, FXuint moreOptions = 0, bool create = true)
      : title_(title), width_(w), height_(h), options_(LAYOUT_FILL_X | LAYOUT_FILL_Y | moreOptions), create_(create) {}

  void SetUp() override {
    Base::SetUp();
    win_ = guitest::newWindow(title_, width_, height_);
    tree_ = new W(win_, nullptr, 0, options_);
    if (create_) tree_->create();
  }
  void TearDown() override {
    delete win_;
    Base::TearDown();
  }

  FXMainWindow *win_ = nullptr;
  W *tree_ = nullptr;

private:
  const char *title_;
  FXint width_, height_;
  FXuint options_;
  bool create_;
};

// What an OwnerWindowTest sets up besides its window.
enum OwnerWindowOptions : FXuint {
  OWNER_WITH_BOOK = 1,  // an open book first (Base BookTest)
  OWNER_HIDDEN = 2,     // the window is created, not shown
};

// Before each test a top-level window titled title, w × h, shown unless OWNER_HIDDEN:
// window_, the owner of the dialogs under test or the parent of the widgets the test puts in
// (and then shows); after it the actions still queued are dropped, so that none outlives its
// test, and the window is deleted. Base: FoxTest or BookTest.
template <class Base = BookTest>
class OwnerWindowTest : public Base {
protected:
  OwnerWindowTest(const char *title, FXint w, FXint h, FXuint options = 0)
      : title_(title), width_(w), height_(h), options_(options) {}

  void SetUp() override {
    Base::SetUp();
    if constexpr (std::is_base_of_v<BookTest, Base>)
      if (options_ & OWNER_WITH_BOOK) this->openBook();
    window_ = guitest::newWindow(title_, width_, height_);
    fillWindow();
    if (!(options_ & OWNER_HIDDEN)) guitest::showWindow(window_);
  }
  void TearDown() override {
    guitest::dropPendingActions();
    delete window_;
    Base::TearDown();
  }

  // Puts what the window shows into it before it is shown: nothing here.
  virtual void fillWindow() {}

  FXMainWindow *window_ = nullptr;

private:
  const char *title_;
  FXint width_, height_;
  FXuint options_;
};

}  // namespace foxtest
