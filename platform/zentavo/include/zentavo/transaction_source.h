#pragma once
// Where an imported transaction came from, so that a later refusal can name its line.
#include <zentavo/transaction.h>

// The line of the imported file the transaction was read from (1 for the first); 0 when
// unknown. Never stored; copied by ZV_Transaction_dup.
int ZV_Transaction_GetSourceLine(const ZV_TRANSACTION *t);
void ZV_Transaction_SetSourceLine(ZV_TRANSACTION *t, int line);
