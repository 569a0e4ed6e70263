#pragma once
// Library start-up and shut-down; every other call lies between them.

// Initialises the library (counted: each successful call needs one STV_Fini). 0 when ready.
int STV_Init(void);
// Undoes one STV_Init.
int STV_Fini(void);
