#pragma once
// The modules of the program, created and registered in their fixed order.
class FF_App;
class FF_ModuleManager;

// Creates and registers every module; the shares module only with experimental modules on.
void registerModules(FF_App *app, FF_ModuleManager *manager);
