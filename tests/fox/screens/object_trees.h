#pragma once
// Pictures of the object trees of vehicles, meters, banking jobs and the depot, of the cell
// tree of bank accounts and of the module list, each filled with fixture records.
#include <cstdint>
#include <functional>
#include <string>

#include <fx.h>

// save(window, name) writes the picture of a shown window; euroId is the commodity of the
// application's open book that prices are in.
void shootObjectTrees(const std::function<void(FXWindow *, const std::string &)> &save, uint32_t euroId);
