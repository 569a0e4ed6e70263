#pragma once
// A module whose pages are not part of this version yet: it takes its place in the module
// list and shows one page saying so.
#include <modules/ff_module.h>

class FF_PendingModule : public FF_Module {
public:
  FF_PendingModule(FF_ModuleManager *manager, int id, const FXString &name, const char *iconName);
  ~FF_PendingModule() override;

  void init(FXComposite *parent) override;
  void fini() override;

  FXWindow *getPage() const { return page; }

private:
  FXWindow *page = nullptr;
};
