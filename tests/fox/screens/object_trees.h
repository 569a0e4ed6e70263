#pragma once
// Pictures of the object trees of vehicles, meters, banking jobs and the depot, of the cell
// tree of bank accounts and of the module list, each filled with fixture records.
#include <functional>
#include <string>

#include <fx.h>

// save(window, name) writes the picture of a shown window.
void shootObjectTrees(const std::function<void(FXWindow *, const std::string &)> &save);
