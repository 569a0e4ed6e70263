/*
 * Gives the shell module base its id, title, names and the factory that makes FM_VehiclesPage.
 */
#include <modules/vehicles/fm_vehicles.h>

#include <app/ff_tr.h>
#include <modules/vehicles/fm_vehiclespage.h>

FM_Vehicles::FM_Vehicles(FF_ModuleManager *manager)
    : FM_ShellModule(manager, FF_MODULE_ID_VEHICLES, FF_N_("Vehicles"), "vehicles", "vehicles",
                     ffMakeModulePage<FM_VehiclesPage, FF_ModTabBook>) {}
