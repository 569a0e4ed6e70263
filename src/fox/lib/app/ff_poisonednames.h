#pragma once
// Read ahead of every source of the GUI program (src/fox), before its own includes: the
// GUI's precompiled header holds it, a build without precompiled headers force-includes it
// (the top CMakeLists.txt). Jobs that have one way each get it from the compiler: after the
// declarations below, these names are poisoned, so that any spelling of them (qualified with
// FX:: or ::, behind an alias or a macro written later) does not compile. Their one home,
// app/ff_menucommand.cpp and app/ff_dialogdecimal.cpp, compiles without this header
// (brindorfox_homes, src/fox/lib/CMakeLists.txt).
#include <fx.h>
#include <strovia/value.h>
#include <zentavo/value.h>

#include "ff_menucommand.h"

// Menu entries are made by ffMenuCommand, ffMenuCheck, ffMenuCascade and ffMenuSeparator
// alone; what they return (FF_MenuCommand, FF_MenuCheck) cannot be made elsewhere either.
#pragma GCC poison FXMenuCommand FXMenuCheck FXMenuRadio FXMenuCascade FXMenuSeparator

// An amount or quantity the user typed is read by ffReadDecimalText (app/ff_dialogdecimal.h)
// alone, never by the raw readers of exact values; and the GUI multiplies no values: the sums
// of an item line come from the engine (BE_Tax_CalcFromNetSum and its kin, be_tax_fns.h).
#pragma GCC poison STV_Value_fromString STV_Value_SetFromString ZV_Value_fromString STV_Value_MultValue
