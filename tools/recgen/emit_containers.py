"""Container families of a record type: List, List2, IdMap, Tree, Tree2."""


def typedefs(r):
    """Opaque container types and function-pointer types for the public header."""
    D = r.declared
    lines = []
    if "List" in r.containers:
        lines += [f"typedef struct {D}_LIST {D}_LIST;",
                  f"typedef int (*{D}_LIST_SORT_FN)(const {D} *a, const {D} *b, int param);",
                  f"typedef {D} *(*{D}_LIST_FOREACH)({D} *element, void *user_data);"]
    if "List2" in r.containers:
        lines += [f"typedef struct {D}_LIST2 {D}_LIST2;",
                  f"typedef struct {D}_LIST2_ITERATOR {D}_LIST2_ITERATOR;",
                  f"typedef {D} *(*{D}_LIST2_FOREACH)({D} *element, void *user_data);"]
    if "IdMap" in r.containers:
        lines.append(f"typedef struct {D}_IDMAP {D}_IDMAP;")
    if r.has_tree:
        lines.append(f"typedef struct {D}_TREE {D}_TREE;")
    return lines


def structs(r):
    """Container struct definitions for the private header."""
    D = r.declared
    lines = []
    if "List" in r.containers:
        lines += [f"struct {D}_LIST {{", "  RecGenList list;", f"  {D}_LIST_SORT_FN sortFn = nullptr;",
                  "};"]
    if "List2" in r.containers:
        lines += [f"struct {D}_LIST2 {{", "  RecGenList2 list;", "};",
                  f"struct {D}_LIST2_ITERATOR {{", "  RecGenList2Iterator it;", "};"]
    if "IdMap" in r.containers:
        lines += [f"struct {D}_IDMAP {{", "  RecGenIdMap *map = nullptr;", "};"]
    if r.has_tree:
        lines += [f"struct {D}_TREE {{", "  RecGenTree tree;", "};"]
    return lines


def rec(D, expr):
    return f"static_cast<{D} *>({expr})"


def emit_list(r, out):
    D, T, L = r.declared, r.type, r.declared + "_LIST"
    out.section(f"{T}_List: intrusive list that owns its records; a record sits in at most one")
    out.source += ["", "namespace {", "struct SortContext {", f"  {L}_SORT_FN fn;", "  int param;",
                   "};", "struct ForEachContext {", f"  {L}_FOREACH fn;", "  void *user_data;", "};",
                   "}  // namespace"]
    out.func("int listCompare(const void *a, const void *b, void *ctx)",
             ["const SortContext *c = static_cast<const SortContext *>(ctx);",
              f"return c->fn(static_cast<const {D} *>(a), static_cast<const {D} *>(b), c->param);"],
             public=False)
    out.func("void *listVisit(void *record, void *ctx)",
             ["ForEachContext *c = static_cast<ForEachContext *>(ctx);",
              f"return c->fn({rec(D, 'record')}, c->user_data);"], public=False)
    if r.pool:
        # Pooled records come by the tens of thousands, and so do their lists (one per record
        # that holds a list of them).
        out.statics.append("static velk::RoomPool listPool;")
        make, drop = f"new (listPool.allocate(sizeof({L}))) {L}()", [f"p_list->~{L}();", "listPool.release(p_list);"]
    else:
        make, drop = f"new {L}()", ["delete p_list;"]
    out.func(f"{L} *{T}_List_new(void)", [f"return {make};"])
    out.func(f"void {T}_List_free({L} *p_list)",
             ["if (p_list == NULL)", "  return;", "RecGenList_FreeAll(&p_list->list, freeVoid);"] + drop,
             doc="Frees the list and its records (NULL is ignored).")
    out.func(f"void {T}_List_Clear({L} *p_list)",
             ["VELK_ASSERT(p_list);", "RecGenList_FreeAll(&p_list->list, freeVoid);"],
             doc="Unlinks and frees every record.")
    out.func(f"void {T}_List_Add({D} *p_struct, {L} *p_list)",
             ["VELK_ASSERT(p_struct);", "VELK_ASSERT(p_list);",
              "RecGenList_Append(&p_list->list, &p_struct->_listLink);"],
             doc="Appends a record that is in no list; the list owns it afterwards.")
    out.func(f"void {T}_List_AddList({L} *p_dst, {L} *p_list)",
             ["VELK_ASSERT(p_dst);", "VELK_ASSERT(p_list);",
              "RecGenList_MoveAll(&p_dst->list, &p_list->list);"],
             doc="Moves every record of p_list to the end of p_dst.")
    out.func(f"void {T}_List_Insert({D} *p_struct, {L} *p_list)",
             ["VELK_ASSERT(p_struct);", "VELK_ASSERT(p_list);",
              "RecGenList_Prepend(&p_list->list, &p_struct->_listLink);"],
             doc="Puts a record that is in no list at the front.")
    out.func(f"void {T}_List_Del({D} *p_struct)",
             ["VELK_ASSERT(p_struct);", "RecGenList_Unlink(&p_struct->_listLink);"],
             doc="Takes the record out of its list without freeing it.")
    for name, expr in (("First", "RecGenList_FirstRecord(&p_list->list)"),
                       ("Last", "RecGenList_LastRecord(&p_list->list)")):
        out.func(f"{D} *{T}_List_{name}(const {L} *p_list)",
                 ["VELK_ASSERT(p_list);", f"return {rec(D, expr)};"])
    for name, expr in (("Next", "RecGenList_NextRecord(&p_struct->_listLink)"),
                       ("Previous", "RecGenList_PreviousRecord(&p_struct->_listLink)")):
        out.func(f"{D} *{T}_List_{name}(const {D} *p_struct)",
                 ["VELK_ASSERT(p_struct);", f"return {rec(D, expr)};"])
    out.func(f"uint32_t {T}_List_GetCount(const {L} *p_list)",
             ["VELK_ASSERT(p_list);", "return p_list->list.count;"])
    out.func(f"{L}_SORT_FN {T}_List_SetSortFn({L} *p_list, {L}_SORT_FN fn)",
             ["VELK_ASSERT(p_list);", f"{L}_SORT_FN previous = p_list->sortFn;",
              "p_list->sortFn = fn;", "return previous;"],
             doc="Installs the comparison of _List_Sort and returns the previous one.")
    out.func(f"void {T}_List_Sort({L} *p_list, int param)",
             ["VELK_ASSERT(p_list);", "if (p_list->sortFn == NULL)", "  return;",
              "SortContext ctx = {p_list->sortFn, param};",
              "RecGenList_Sort(&p_list->list, listCompare, &ctx);"],
             doc="Sorts stably with the installed comparison, which receives param.")
    out.func(f"{D} *{T}_List_ForEach({L} *p_list, {L}_FOREACH fn, void *user_data)",
             ["VELK_ASSERT(p_list);", "ForEachContext ctx = {fn, user_data};",
              f"return {rec(D, 'RecGenList_ForEach(&p_list->list, listVisit, &ctx)')};"],
             doc="Calls fn for each record; the first non-NULL result ends the walk and is returned.")
    if r.has_list_dup:
        out.func(f"{L} *{T}_List_dup(const {L} *p_list)",
                 ["VELK_ASSERT(p_list);", f"{L} *p_copy = {T}_List_new();",
                  "for (RecGenListLink *l = p_list->list.first; l; l = l->next)",
                  f"  {T}_List_Add({T}_dup({rec(D, 'l->record')}), p_copy);", "return p_copy;"],
                 doc="A new list of deep copies, in order.")


def emit_list2(r, out):
    D, T, L = r.declared, r.type, r.declared + "_LIST2"
    It = L + "_ITERATOR"
    out.section(f"{T}_List2: list of pointers that owns nothing")
    out.source += ["", "namespace {", "struct List2Context {", f"  {L}_FOREACH fn;",
                   "  void *user_data;", "};", "}  // namespace"]
    out.func("void *list2Visit(void *record, void *ctx)",
             ["List2Context *c = static_cast<List2Context *>(ctx);",
              f"return c->fn({rec(D, 'record')}, c->user_data);"], public=False)
    out.func(f"{L} *{T}_List2_new(void)", [f"return new {L}();"])
    out.func(f"void {T}_List2_free({L} *p_list)",
             ["if (p_list == NULL)", "  return;", "RecGenList2_Clear(&p_list->list);",
              "delete p_list;"])
    out.func(f"void {T}_List2_Clear({L} *p_list)",
             ["VELK_ASSERT(p_list);", "RecGenList2_Clear(&p_list->list);"])
    for name in ("PushBack", "PushFront"):
        out.func(f"void {T}_List2_{name}({L} *p_list, {D} *p_struct)",
                 ["VELK_ASSERT(p_list);", "VELK_ASSERT(p_struct);",
                  f"RecGenList2_{name}(&p_list->list, p_struct);"])
    for name, node in (("GetFront", "first"), ("GetBack", "last")):
        out.func(f"{D} *{T}_List2_{name}(const {L} *p_list)",
                 ["VELK_ASSERT(p_list);",
                  f"return p_list->list.{node} ? {rec(D, f'p_list->list.{node}->record')} : NULL;"])
    out.func(f"void {T}_List2_Erase({L} *p_list, {It} *p_it)",
             ["VELK_ASSERT(p_list);", "VELK_ASSERT(p_it);", "RecGenList2_Erase(&p_list->list, &p_it->it);"],
             doc="Removes the element the iterator stands on; the iterator moves to the next one.")
    out.func(f"int {T}_List2_Remove({L} *p_list, const {D} *p_struct)",
             ["VELK_ASSERT(p_list);", "return RecGenList2_Remove(&p_list->list, p_struct);"],
             doc="Removes the first pointer to p_struct: 0, or -51 when absent.")
    out.func(f"uint32_t {T}_List2_GetSize(const {L} *p_list)",
             ["VELK_ASSERT(p_list);", "return p_list->list.count;"])
    out.func(f"int {T}_List2_IsEmpty(const {L} *p_list)",
             ["VELK_ASSERT(p_list);", "return p_list->list.count == 0;"])
    out.func(f"int {T}_List2_Contains(const {L} *p_list, const {D} *p_struct)",
             ["VELK_ASSERT(p_list);", "return RecGenList2_Contains(&p_list->list, p_struct);"])
    for name in ("First", "Last"):
        start = "Begin" if name == "First" else "End"
        out.func(f"{It} *{T}_List2_{name}({L} *p_list)",
                 ["VELK_ASSERT(p_list);", f"{It} *p_it = new {It}();",
                  f"if (!RecGenList2_{start}(&p_list->list, &p_it->it)) {{", "  delete p_it;",
                  "  return NULL;", "}", "return p_it;"],
                 doc=None if name == "Last" else "A new iterator on the first element, NULL for "
                     "an empty list; free it with _List2Iterator_free.")
    out.func(f"{D} *{T}_List2_ForEach({L} *p_list, {L}_FOREACH fn, void *user_data)",
             ["VELK_ASSERT(p_list);", "List2Context ctx = {fn, user_data};",
              f"return {rec(D, 'RecGenList2_ForEach(&p_list->list, list2Visit, &ctx)')};"])
    for name in ("Data", "Next", "Previous"):
        const = "const " if name == "Data" else ""
        out.func(f"{D} *{T}_List2Iterator_{name}({const}{It} *p_it)",
                 ["VELK_ASSERT(p_it);", f"return {rec(D, f'RecGenList2Iterator_{name}(&p_it->it)')};"])
    out.func(f"void {T}_List2Iterator_free({It} *p_it)", ["delete p_it;"])


def emit_idmap(r, out):
    D, T, M = r.declared, r.type, r.declared + "_IDMAP"
    out.section(f"{T}_IdMap: records by id; owns nothing")
    out.func(f"{M} *{T}_IdMap_new(uint32_t hint)",
             ["(void)hint;", f"{M} *p_map = new {M}();", "p_map->map = RecGenIdMap_new();",
              "return p_map;"], doc="hint is a size hint and may be anything.")
    out.func(f"void {T}_IdMap_free({M} *p_map)",
             ["if (p_map == NULL)", "  return;", "RecGenIdMap_free(p_map->map);", "delete p_map;"])
    out.func(f"int {T}_IdMap_Insert({M} *p_map, uint32_t id, {D} *p_struct)",
             ["VELK_ASSERT(p_map);", "RecGenIdMap_Insert(p_map->map, id, p_struct);", "return 0;"],
             doc="Stores p_struct under id, replacing an earlier entry.")
    out.func(f"{D} *{T}_IdMap_Find(const {M} *p_map, uint32_t id)",
             ["VELK_ASSERT(p_map);", f"return {rec(D, 'RecGenIdMap_Find(p_map->map, id)')};"])
    out.func(f"int {T}_IdMap_Remove({M} *p_map, uint32_t id)",
             ["VELK_ASSERT(p_map);", "return RecGenIdMap_Remove(p_map->map, id);"],
             doc="0, or -51 when id has no entry.")
    out.func(f"void {T}_IdMap_Clear({M} *p_map)",
             ["VELK_ASSERT(p_map);", "RecGenIdMap_Clear(p_map->map);"])
    out.func(f"uint32_t {T}_IdMap_GetSize(const {M} *p_map)",
             ["VELK_ASSERT(p_map);", "return RecGenIdMap_GetSize(p_map->map);"])


def link_getters(r, out, family):
    """Navigation shared by Tree and Tree2."""
    D, T = r.declared, r.type
    for name, expr in (("GetNext", "next"), ("GetPrevious", "prev"), ("GetFirstChild", "firstChild"),
                       ("GetLastChild", "lastChild"), ("GetParent", "parent")):
        out.func(f"{D} *{T}_{family}_{name}(const {D} *p_struct)",
                 ["VELK_ASSERT(p_struct);",
                  f"return {rec(D, f'RecGenTree_RecordOf(p_struct->_treeLink.{expr})')};"])
    out.func(f"{D} *{T}_{family}_GetBelow(const {D} *p_struct)",
             ["VELK_ASSERT(p_struct);",
              f"return {rec(D, 'RecGenTree_RecordOf(RecGenTree_Below(&p_struct->_treeLink))')};"],
             doc="The next record in depth-first order (each record before its children), or NULL.")
    for name, front in (("AddChild", "false"), ("InsertChild", "true")):
        out.func(f"void {T}_{family}_{name}({D} *p_parent, {D} *p_struct)",
                 ["VELK_ASSERT(p_parent);", "VELK_ASSERT(p_struct);",
                  f"RecGenTree_AddChild(&p_parent->_treeLink, &p_struct->_treeLink, {front});"],
                 doc=None if front == "true" else
                 "Appends a detached record (with its children) below p_parent, which owns it.")


def emit_tree(r, out):
    D, T, Tr = r.declared, r.type, r.declared + "_TREE"
    out.section(f"{T}_Tree: tree that owns its records")
    out.func(f"{Tr} *{T}_Tree_new(void)", [f"return new {Tr}();"])
    out.func(f"void {T}_Tree_free({Tr} *p_tree)",
             ["if (p_tree == NULL)", "  return;", "RecGenTree_FreeAll(&p_tree->tree, freeVoid);",
              "delete p_tree;"], doc="Frees the tree and its records, children first.")
    out.func(f"void {T}_Tree_Clear({Tr} *p_tree)",
             ["VELK_ASSERT(p_tree);", "RecGenTree_FreeAll(&p_tree->tree, freeVoid);"])
    for name, front in (("Add", "false"), ("Insert", "true")):
        out.func(f"void {T}_Tree_{name}({Tr} *p_tree, {D} *p_struct)",
                 ["VELK_ASSERT(p_tree);", "VELK_ASSERT(p_struct);",
                  f"RecGenTree_AddTop(&p_tree->tree, &p_struct->_treeLink, {front});"],
                 doc="Appends a detached record (with its children) at the top level."
                 if front == "false" else None)
    out.func(f"void {T}_Tree_Del({D} *p_struct)",
             ["VELK_ASSERT(p_struct);", "RecGenTree_Unlink(&p_struct->_treeLink);"],
             doc="Takes the record with its subtree out of the tree without freeing it.")
    for name, node in (("GetFirst", "first"), ("GetLast", "last")):
        out.func(f"{D} *{T}_Tree_{name}(const {Tr} *p_tree)",
                 ["VELK_ASSERT(p_tree);", f"return {rec(D, f'RecGenTree_RecordOf(p_tree->tree.{node})')};"])
    out.func(f"uint32_t {T}_Tree_GetCount(const {Tr} *p_tree)",
             ["VELK_ASSERT(p_tree);", "return p_tree->tree.count;"],
             doc="Number of records in the whole tree.")
    link_getters(r, out, "Tree")


def emit_tree2(r, out):
    D, T = r.declared, r.type
    out.section(f"{T}_Tree2: the records form the tree; freeing one frees its children")
    link_getters(r, out, "Tree2")
    out.func(f"void {T}_Tree2_Unlink({D} *p_struct)",
             ["VELK_ASSERT(p_struct);", "RecGenTree_Unlink(&p_struct->_treeLink);"],
             doc="Detaches the record with its children from its parent.")
    out.func(f"void {T}_Tree2_ClearChildren({D} *p_struct)",
             ["VELK_ASSERT(p_struct);", "RecGenTree_FreeChildren(&p_struct->_treeLink, freeVoid);"],
             doc="Frees every child of the record.")


def emit_containers(r, out):
    if "List" in r.containers:
        emit_list(r, out)
    if "List2" in r.containers:
        emit_list2(r, out)
    if "IdMap" in r.containers:
        emit_idmap(r, out)
    if r.has_tree:
        emit_tree(r, out)
    if r.has_tree2:
        emit_tree2(r, out)
