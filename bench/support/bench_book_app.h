#pragma once
// The application of a GUI benchmark that shows its own window on a book, outside the module
// manager (bench_module_window.h has the module manager's).
#include <fx.h>

#include <app/ff_app.h>

#include "bench_gui_session.h"
#include "bench_settle.h"

namespace bench {

class BookApp : public FF_App {
public:
  // The application initialised under the program name, the book set in it.
  BookApp(const char *programName, GuiBook &book) : FF_App("Brindor", "Fenholt"), benchBook_(book) {
    initApp(this, programName);
    setBook(book.get());
  }

  // Takes the book from the application, destroys the window (when given) and closes the book.
  void closeBook(FXWindow *window = nullptr) {
    setBook(nullptr);
    delete window;
    benchBook_.close();
  }

private:
  GuiBook &benchBook_;
};

}  // namespace bench
