#pragma once
// The XML export of a whole database written straight to a file.
#include <cstdint>

typedef struct STV_DB STV_DB;

// Writes the text of the document STV_Db_ToXml makes (flags as VELK_XMLNode_WriteFile takes
// them) to path, one object at a time, inside one read snapshot: the memory it needs does not
// grow with the database. The file is replaced only once written whole. → 0 or a negative code.
int STV_Db_WriteXmlFile(STV_DB *db, const char *path, uint32_t flags);
