#pragma once
// Lists of owned texts: VELK_STRINGLIST (entries walked by the caller) and
// VELK_STRINGLIST2 (the record form, with iterator and serialisation).

typedef struct VELK_STRINGLIST VELK_STRINGLIST;
typedef struct VELK_STRINGLISTENTRY VELK_STRINGLISTENTRY;
typedef struct VELK_STRINGLIST2 VELK_STRINGLIST2;
typedef struct VELK_STRINGLIST2_ITERATOR VELK_STRINGLIST2_ITERATOR;
typedef struct VELK_DB_NODE VELK_DB_NODE;
typedef struct VELK_XMLNODE VELK_XMLNODE;

// Sort mode of VELK_StringList_Sort: byte order (the only mode).
enum { VELK_StringList_SortModeBytes = 0 };

VELK_STRINGLIST *VELK_StringList_new(void);
void VELK_StringList_free(VELK_STRINGLIST *sl);
unsigned int VELK_StringList_Count(const VELK_STRINGLIST *sl);
const char *VELK_StringList_FirstString(const VELK_STRINGLIST *sl);
// With takeOver the list owns text (malloc'ed) and frees it; otherwise it copies.
// checkDouble: skip a text already present. → 1 appended, 0 skipped, negative on failure.
int VELK_StringList_AppendString(VELK_STRINGLIST *sl, const char *text, int takeOver,
                                 int checkDouble);
// Splits text at any of the delimiter characters; empty items are kept; checkDouble
// drops repeated items. NULL text → NULL.
VELK_STRINGLIST *VELK_StringList_fromString(const char *text, const char *delimiters,
                                            int checkDouble);
// ascending 1 = ascending, 0 = descending; mode must be VELK_StringList_SortModeBytes.
void VELK_StringList_Sort(VELK_STRINGLIST *sl, int ascending, int mode);

// Entries, valid while the list is unchanged.
VELK_STRINGLISTENTRY *VELK_StringList_FirstEntry(const VELK_STRINGLIST *sl);
VELK_STRINGLISTENTRY *VELK_StringListEntry_Next(const VELK_STRINGLISTENTRY *se);
const char *VELK_StringListEntry_Data(const VELK_STRINGLISTENTRY *se);

// insertMode of VELK_StringList2_AppendString.
enum {
  VELK_StringList2_InsertModeAlwaysAdd = 0,
  VELK_StringList2_InsertModeNoDouble = 1
};

VELK_STRINGLIST2 *VELK_StringList2_new(void);
void VELK_StringList2_free(VELK_STRINGLIST2 *sl2);
VELK_STRINGLIST2 *VELK_StringList2_dup(const VELK_STRINGLIST2 *sl2);
// takeOver: the list owns text (malloc'ed). insertMode 1 adds nothing when text is present.
// → 0 (also when skipped) or negative.
int VELK_StringList2_AppendString(VELK_STRINGLIST2 *sl2, const char *text, int takeOver,
                                  int insertMode);
unsigned int VELK_StringList2_GetCount(const VELK_STRINGLIST2 *sl2);
// Text at index, NULL out of range.
const char *VELK_StringList2_GetStringAt(const VELK_STRINGLIST2 *sl2, unsigned int idx);

// Iterator: First → new iterator (NULL when the list is empty or NULL), its data the first
// text; Next → the next text or NULL; Data → current text. The caller frees the iterator.
VELK_STRINGLIST2_ITERATOR *VELK_StringList2_First(const VELK_STRINGLIST2 *sl2);
const char *VELK_StringList2Iterator_Data(const VELK_STRINGLIST2_ITERATOR *it);
const char *VELK_StringList2Iterator_Next(VELK_STRINGLIST2_ITERATOR *it);
void VELK_StringList2Iterator_free(VELK_STRINGLIST2_ITERATOR *it);

// Configuration-tree form: one multi-valued text variable called name.
int VELK_StringList2_toDb(const VELK_STRINGLIST2 *sl2, VELK_DB_NODE *node, const char *name);
// New list from that variable, NULL when it is missing.
VELK_STRINGLIST2 *VELK_StringList2_fromDb(VELK_DB_NODE *node, const char *name);
// XML form: each entry as a child element of element.
int VELK_StringList2_toXml(const VELK_STRINGLIST2 *sl2, VELK_XMLNODE *element);
VELK_STRINGLIST2 *VELK_StringList2_fromXml(VELK_XMLNODE *element);
