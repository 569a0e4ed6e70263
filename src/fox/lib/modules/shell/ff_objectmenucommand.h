#pragma once
// A pop-up menu entry that carries the object it acts on, so that the handler of its
// command asks the entry for the object instead of keeping a table of entries and objects.
// The entry never frees or references the object: the object must outlive the entry (the
// menu pane that owns it).
#include <fx.h>

class FF_ObjectMenuCommand : public FXMenuCommand {
public:
  FF_ObjectMenuCommand() = default;
  // The menu command of the last six arguments, carrying object.
  FF_ObjectMenuCommand(void *object, FXComposite *pane, const FXString &text, FXIcon *icon = nullptr,
                       FXObject *target = nullptr, FXSelector selector = 0, FXuint opts = 0);
  ~FF_ObjectMenuCommand() override;

  void *getObject() const { return object; }

private:
  void *object = nullptr;
};
