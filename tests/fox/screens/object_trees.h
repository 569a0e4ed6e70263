#pragma once
// Pictures of the object trees of vehicles, meters, banking jobs and the depot, of the cell
// tree of bank accounts and of the module list, each filled with fixture records.
#include <cstdint>
#include <functional>
#include <string>

#include <fx.h>

#include "foxtest.h"

// The folder icons of the application on a tree of groups.
template <class Tree>
void setFolderIcons(Tree *tree) {
  tree->setOpenIcon(foxtest::app()->getIcon("minifolderopen"));
  tree->setClosedIcon(foxtest::app()->getIcon("minifolder"));
}

// A top-level window (into win) with a tree of class Tree filling it, folder icons set → the
// tree.
template <class Tree>
Tree *treeWindow(FXMainWindow *&win, const char *title, FXint w, FXint h) {
  win = guitest::newWindow(title, w, h);
  auto *tree = new Tree(win, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  setFolderIcons(tree);
  return tree;
}

// save(window, name) writes the picture of a shown window; euroId is the commodity of the
// application's open book that prices are in.
void shootObjectTrees(const std::function<void(FXWindow *, const std::string &)> &save, uint32_t euroId);
