#pragma once
// The pop-up menu of a page's right click, built on each click from a list of entries: the
// entries' commands go to target, a separator and "Back" close the list.
#include <initializer_list>

#include <fx.h>

// One entry of a pop-up menu: label NULL makes a separator.
struct FM_MenuEntry {
  const char *label;
  FXSelector id;
  bool enabled;
};

// Runs the menu at the pointer of a right-button event; nothing for a NULL or dragging event.
void ffRunPopup(FXWindow *owner, FXObject *target, const FXEvent *event, std::initializer_list<FM_MenuEntry> entries);
