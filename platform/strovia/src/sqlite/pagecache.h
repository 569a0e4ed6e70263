// Where SQLite keeps its cached database pages.
#ifndef STROVIA_SQLITE_PAGECACHE_H
#define STROVIA_SQLITE_PAGECACHE_H

namespace stv {

// Gives SQLite a block of its own for cached pages. Call before SQLite is initialised;
// without effect afterwards or when no block can be had.
void configurePageCache();

}  // namespace stv

#endif
