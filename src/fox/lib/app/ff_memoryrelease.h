#pragma once
// Memory given back once a window that showed many records is gone: a closed journal, report
// or statement tab, a finished database check.
#include <cstddef>

#include <fx.h>

// Whether a window that held count records (transactions, statements) gives their memory back
// as it closes: from as many as a journal read in parts holds on; a smaller set leaves it for
// the next read.
bool ffHoldsManyRecords(std::size_t count);

// To be called once the window and everything it held are freed (its widgets with their rows
// and caches too, not only its own records): the open book's database gives back what its
// reads left (STV_DB_ReleaseMemory: read connections, unused cache pages), then the process
// gives back its free memory (velk::releaseFreeMemory). app is the program's FF_App (another
// application or none: the process's memory only). Once per window, never per record.
void ffReleaseMemory(FXApp *app);

// What the record pools keep of a closed window of many records for the next large read (the
// journal opened again, another account's), and for how long: the system does not clear those
// pages again for that read. A journal of 1,000,000 transactions takes about 400 MB.
constexpr std::size_t kFFMemoryReserveBytes = std::size_t(512) << 20;
constexpr FXuint kFFMemoryReserveMs = 10000;

// As ffReleaseMemory for a closed window of many records (a journal or report tab), but the
// record pools keep up to kFFMemoryReserveBytes of their free room until no such window
// closed for kFFMemoryReserveMs, then give that back too (app none: all at once).
void ffReleaseRecordsMemory(FXApp *app);
