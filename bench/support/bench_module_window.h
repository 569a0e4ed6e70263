#pragma once
// What a GUI benchmark of one module runs on: the application object, a main window holding
// the module manager with the module, created, shown and its page selected; settling the event
// loop after each measured step; a page's reload measured beside its floor; the same with the
// session's book.
#include <fx.h>

#include <functional>
#include <string>

#include <app/ff_app.h>
#include <modules/ff_modulemanager.h>

#include "bench_gui_session.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace bench {

class ModuleWindow {
public:
  // The application, initialised under the program name; settings the module reads when it
  // builds its page are set before open.
  explicit ModuleWindow(const char *programName) : app_("Brindor", "Fenholt") { initApp(&app_, programName); }
  ModuleWindow(const ModuleWindow &) = delete;
  ModuleWindow &operator=(const ModuleWindow &) = delete;

  // Builds the window (1000 x 700) with the module of type M, shows it with the module's page
  // selected → the module.
  template <class M>
  M *open(const char *title) {
    window_ = new FXMainWindow(&app_, title, nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
    manager_ = new FF_ModuleManager(&app_, window_, LAYOUT_FILL_X | LAYOUT_FILL_Y);
    // Made hidden; the program's main window shows it in its switcher.
    manager_->show();
    app_.setListener(manager_);
    auto *module = new M(manager_);
    manager_->addModule(module);
    app_.create();
    window_->show(PLACEMENT_SCREEN);
    manager_->selectModuleAt(0);
    settle(&app_);
    return module;
  }

  // Closes the book in the application, stores the modules' settings and destroys the window.
  void close() {
    app_.signalBookClosing();
    app_.setBook(nullptr);
    app_.signalBookClosed();
    manager_->writeConfig();
    delete window_;
    window_ = nullptr;
  }

  // Pairs of the page's reload on a change of the table type, painted, beside the floor.
  template <class Page>
  Pairs measureTableChanged(Page *page, int tableType, const std::function<void()> &floor) {
    return measureSeconds(
        [&] {
          page->tableChanged(tableType);
          settle(&app_);
        },
        floor);
  }

  FF_App &app() { return app_; }

private:
  FF_App app_;
  FXMainWindow *window_ = nullptr;
  FF_ModuleManager *manager_ = nullptr;
};

// A GUI benchmark of one module on a new book: the session with its book (GuiBook) and the
// module window of the program "bench_<name>", made after the session and destroyed before it.
class ModuleBook : public GuiBook, public ModuleWindow {
public:
  explicit ModuleBook(const std::string &name) : GuiBook(name), ModuleWindow(("bench_" + name).c_str()) {}

  BE_BOOK *book() const { return get(); }

  // Sets the book in the application, then opens the module of type M as open does.
  template <class M>
  M *openOnBook(const char *title) {
    app().setBook(get());
    return open<M>(title);
  }

  // Closes the window as ModuleWindow's close, then the book.
  void close() {
    ModuleWindow::close();
    GuiBook::close();
  }
};

}  // namespace bench
