#pragma once
// A test with the FOX form of the utility library's GUI installed on the test application for
// each test and removed after it.
#include <gtest/gtest.h>

#include <memory>

#include <velkano/gui.h>
#include <velkgui/fox16_gui.h>

#include "guitest.h"

namespace guitest {

class Fox16GuiTest : public ::testing::Test {
protected:
  void SetUp() override {
    gui = std::make_unique<FOX16_Gui>(app());
    VELK_Gui_SetGui(gui->getCInterface());
  }
  void TearDown() override {
    VELK_Gui_SetGui(nullptr);
    gui.reset();
  }
  std::unique_ptr<FOX16_Gui> gui;
};

}  // namespace guitest
