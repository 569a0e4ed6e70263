#pragma once
// The program's GUI installed as the utility library's abstract GUI for the time of a test.
#include <memory>

#include <app/ff_app.h>
#include <engine/be_engine.h>
#include <flows/ff_gui.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>

namespace foxtest {

// While it lives, an FF_Gui on the user data folder that keeps passwords in memory only is
// the abstract GUI; the GUI installed before comes back when it dies.
class ProgramGui {
public:
  explicit ProgramGui(FF_App *app) : gui_(std::make_unique<FF_Gui>(app, BE_GetUserDataFolder())) {
    gui_->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
    previous_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
  }
  ~ProgramGui() { VELK_Gui_SetGui(previous_); }
  ProgramGui(const ProgramGui &) = delete;
  ProgramGui &operator=(const ProgramGui &) = delete;

  FF_Gui *get() const { return gui_.get(); }

private:
  std::unique_ptr<FF_Gui> gui_;
  VELK_GUI *previous_ = nullptr;
};

}  // namespace foxtest
