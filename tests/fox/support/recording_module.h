/*
 * Each override appends one string to a list the test owns, so the entries stand in the order of
 * the calls, and init also gives the module a label as its page.
 */
#pragma once
// A module that notes every event it receives as "<name>:<event>" in a list of the test.
#include <string>
#include <vector>

#include <fx.h>
#include <modules/ff_module.h>

namespace foxtest {

class RecordingModule : public FF_Module {
public:
  // The list is kept as a bare pointer and written at each event, so it must outlive the last one.
  RecordingModule(FF_ModuleManager *mm, int id, const char *name, std::vector<std::string> *events)
      : FF_Module(mm, id, name), events(events) {}
  void init(FXComposite *parent) override {
    page = new FXLabel(parent, name);
    note("init");
  }
  void fini() override { note("fini"); }
  void activate() override { note("activate"); }
  void deactivate() override { note("deactivate"); }
  void bookOpened(BE_BOOK *) override { note("bookOpened"); }
  void bookClosing() override { note("bookClosing"); }
  void bookClosed() override { note("bookClosed"); }
  // The number follows without a separator: table 26 in module "m" gives "m:tableChanged26".
  void tableChanged(int t) override { note("tableChanged" + std::to_string(t)); }
  void outboxChanged() override { note("outboxChanged"); }
  void beforeOnlineSession() override { note("beforeOnlineSession"); }

  FXWindow *page = nullptr;

private:
  void note(const std::string &e) { events->push_back(std::string(name.text()) + ":" + e); }
  std::vector<std::string> *events;
};

}  // namespace foxtest
