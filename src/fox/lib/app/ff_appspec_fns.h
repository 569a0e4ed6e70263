#pragma once
// Look-up of external-application specs beyond the generated record functions.

// The first spec whose name equals name without regard to case (two missing names count as
// equal); NULL when there is none.
FF_APPSPEC *FF_AppSpec_List_GetByName(const FF_APPSPEC_LIST *list, const char *name);
