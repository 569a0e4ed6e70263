// The floor of the GUI program's start-up: the smallest toolkit program that shows a main
// window with the title given as its argument and waits for events.
#include <fx.h>

int main(int argc, char **argv) {
  FXApp app("StartupFloor", "Bench");
  app.init(argc, argv);
  auto *window = new FXMainWindow(&app, argc > 1 ? argv[1] : "Floor", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 600);
  app.create();
  window->show(PLACEMENT_SCREEN);
  return app.run();
}
