"""Reads a record description (*.rec, TOML; see FORMAT.md) into a checked model."""

import math
import os
import tomllib


class DescriptionError(Exception):
    pass


TOP_KEYS = {
    "type", "declared", "refcount", "dup", "copy", "list_dup", "get_by_id", "containers",
    "forms", "object_ops", "from_object_dbid", "object_empty_text", "log_domain", "inherit",
    "doc", "field", "enum", "constants", "uses", "includes", "prelude", "pool",
}
FIELD_KEYS = {
    "name", "kind", "type", "size", "column", "memory", "forms", "enum_text", "default",
    "copy", "set", "accessor", "lookup", "doc", "ops", "new", "free", "dup", "missing",
    "reset", "db_empty_text", "names",
}
ENUM_KEYS = {"name", "declared", "values", "prefix"}

KINDS = {
    "uint32", "int32", "enum", "flags", "string", "value", "date", "record", "list",
    "pointer", "binary", "stringlist", "function", "object", "double",
}
INTEGER_KINDS = {"uint32", "int32", "enum", "flags"}
CONTAINERS = {"List", "List2", "IdMap", "Tree", "Tree2"}
FORMS = ("db", "xml", "object")

# Column type and default size per kind; None: no column.
COLUMN = {
    "uint32": (1, 8), "int32": (1, 8), "enum": (1, 8), "flags": (1, 8),
    "string": (2, None), "binary": (3, 10240), "date": (4, 16), "value": (6, 256),
}
# Kinds that can be stored only in the configuration-tree and XML forms.
TREE_ONLY_KINDS = {"record", "list", "stringlist"}
# Kinds that never have a stored form.
MEMORY_ONLY_KINDS = {"pointer", "function", "object"}
# Kinds whose default is a choice: the choices, and the one taken when none is given.
DEFAULT_CHOICES = {"value": (("zero", "null"), "zero"), "list": (("empty", "null"), "empty"),
                   "record": (("null", "new"), "null")}
# Kinds whose setter copies or takes over ("set"), and what they do when not told.
SET_CHOICES = {"value": "copy", "record": "take"}


def cap(name):
    return name[:1].upper() + name[1:]


class Enum:
    def __init__(self, raw, where):
        unknown = set(raw) - ENUM_KEYS
        if unknown:
            raise DescriptionError(f"{where}: unknown enum keys {sorted(unknown)}")
        self.name = raw["name"]
        self.declared = raw.get("declared")
        self.prefix = raw.get("prefix", self.name + "_")
        self.values = []
        for i, v in enumerate(raw["values"]):
            if isinstance(v, str):
                self.values.append((i, v))
            elif isinstance(v, list) and len(v) == 2 and (
                    isinstance(v[0], int) or str(v[0]).lower().startswith("0x")):
                self.values.append((v[0], v[1]))
            else:
                raise DescriptionError(f"{where}: enum {self.name}: bad value {v!r}")

    def enumerator(self, text):
        return self.prefix + cap(text)


class Field:
    def __init__(self, raw, record, where):
        unknown = set(raw) - FIELD_KEYS
        if unknown:
            raise DescriptionError(f"{where}: unknown field keys {sorted(unknown)}")
        self.name = raw["name"]
        where = f"{where}: field {self.name}"
        self.kind = raw["kind"]
        if self.kind not in KINDS:
            raise DescriptionError(f"{where}: unknown kind {self.kind!r}")
        self.type = raw.get("type")
        if self.kind in {"enum", "record", "list", "pointer", "function", "object"} and not self.type:
            raise DescriptionError(f"{where}: kind {self.kind} needs a type")
        self.accessor = cap(raw.get("accessor", self.name))
        self.doc = raw.get("doc")
        self.lookup = raw.get("lookup", False)
        self.copy = raw.get("copy", True)
        self.ops = raw.get("ops", "full")
        if self.ops not in ("full", "getset", "get", "none"):
            raise DescriptionError(f"{where}: ops must be 'full', 'getset', 'get' or 'none'")
        self.enum_text = raw.get("enum_text", True)
        self.missing = raw.get("missing", "unknown")
        self._check_choice(where, "missing", self.missing, ("unknown", "default"))
        if "missing" in raw and not (self.kind == "enum" and self.enum_text):
            raise DescriptionError(f"{where}: 'missing' applies to enum fields stored as text")
        self.new_fn = raw.get("new")
        self.free_fn = raw.get("free")
        self.dup_fn = raw.get("dup")
        if self.kind == "object" and not self.free_fn:
            raise DescriptionError(f"{where}: kind object needs 'free'")

        memory = raw.get("memory", False)
        if self.kind in MEMORY_ONLY_KINDS and not memory and record.forms:
            raise DescriptionError(f"{where}: kind {self.kind} must be memory only")
        if memory:
            self.forms = set()
        else:
            forms = set(raw.get("forms", record.forms))
            if not forms <= set(record.forms):
                raise DescriptionError(f"{where}: forms {sorted(forms)} not among the type's")
            if self.kind in TREE_ONLY_KINDS:
                forms.discard("object")
            self.forms = forms
        self.memory = not self.forms
        self.reset = raw.get("reset", True)
        db_empty_text = raw.get("db_empty_text", "keep")
        self._check_choice(where, "db_empty_text", db_empty_text, ("keep", "delete"))
        self.db_empty_delete = db_empty_text == "delete"
        if "db_empty_text" in raw and self.kind != "string":
            raise DescriptionError(f"{where}: 'db_empty_text' applies to string fields")
        if not self.reset and not self.memory:
            raise DescriptionError(f"{where}: 'reset' applies to memory-only fields")
        if self.kind == "double" and "object" in self.forms:
            raise DescriptionError(f"{where}: a double has no object form; give forms without 'object'")

        col = COLUMN.get(self.kind)
        self.column_type = col[0] if col else None
        self.size = raw.get("size", col[1] if col else None)
        if "object" in self.forms and self.size is None:
            raise DescriptionError(f"{where}: a stored {self.kind} needs a size")
        self.column = raw.get("column", self.name)
        # What the stored id names; tools/bookgen lists the currency references of a book.
        self.names = raw.get("names")
        if self.names is not None and (self.names != "currency" or self.kind != "uint32" or
                                       "object" not in self.forms):
            raise DescriptionError(f"{where}: 'names' is \"currency\", on a stored uint32 field")

        default = raw.get("default")
        if self.kind in INTEGER_KINDS:
            self.default = default if default is not None else (-1 if self.kind == "enum" else 0)
            if not isinstance(self.default, int):
                raise DescriptionError(f"{where}: integer default expected")
        elif self.kind == "double":
            if isinstance(default, (bool, str)):
                raise DescriptionError(f"{where}: number default expected")
            self.default = float(default) if default is not None else 0.0
            if not math.isfinite(self.default):
                raise DescriptionError(f"{where}: a double default must be finite")
        elif self.kind in DEFAULT_CHOICES:
            choices, fallback = DEFAULT_CHOICES[self.kind]
            self.default = default or fallback
            self._check_choice(where, "default", self.default, choices)
        else:
            if default is not None:
                raise DescriptionError(f"{where}: kind {self.kind} takes no default")
            self.default = None

        setter = raw.get("set")
        if self.kind in SET_CHOICES:
            self.set = setter or SET_CHOICES[self.kind]
            self._check_choice(where, "set", self.set, ("copy", "take"))
        elif setter is not None:
            raise DescriptionError(f"{where}: 'set' applies to value and record fields only")
        else:
            self.set = None
        if self.lookup and self.kind not in INTEGER_KINDS | {"string", "date"}:
            raise DescriptionError(f"{where}: lookups exist for integer, string and date fields")
        self.enum = None       # resolved later
        self.index = None      # position in the object form
        self.ref = None        # referenced record type (record, list, pointer)

    @staticmethod
    def _check_choice(where, key, value, choices):
        if value not in choices:
            raise DescriptionError(f"{where}: {key} must be one of {choices}")

    @property
    def owned(self):
        return self.kind in {"string", "value", "date", "record", "list", "binary",
                             "stringlist", "object"}


class Record:
    def __init__(self, path, root):
        self.path = os.path.abspath(path)
        self.root = os.path.abspath(root)
        where = os.path.basename(path)
        try:
            with open(path, "rb") as f:
                raw = tomllib.load(f)
        except (OSError, tomllib.TOMLDecodeError) as e:
            raise DescriptionError(f"{where}: {e}")
        unknown = set(raw) - TOP_KEYS
        if unknown:
            raise DescriptionError(f"{where}: unknown keys {sorted(unknown)}")
        for key in ("type", "declared"):
            if key not in raw:
                raise DescriptionError(f"{where}: '{key}' is required")
        self.stem = os.path.splitext(os.path.basename(path))[0]
        rel_dir = os.path.relpath(os.path.dirname(self.path), self.root)
        self.rel_dir = "" if rel_dir == "." else rel_dir.replace(os.sep, "/")
        self.type = raw["type"]
        self.declared = raw["declared"]
        self.doc = raw.get("doc")
        self.refcount = raw.get("refcount", True)
        self.pool = raw.get("pool", False)
        if not isinstance(self.pool, bool):
            raise DescriptionError(f"{where}: pool must be true or false")
        self.has_dup = raw.get("dup", True)
        self.has_copy = raw.get("copy", True)
        self.containers = list(raw.get("containers", ["List", "List2"]))
        if not set(self.containers) <= CONTAINERS:
            raise DescriptionError(f"{where}: unknown containers {self.containers}")
        self.has_list_dup = raw.get("list_dup", True) and "List" in self.containers
        if self.has_list_dup and not self.has_dup:
            raise DescriptionError(f"{where}: list_dup needs dup")
        self.forms = list(raw.get("forms", list(FORMS)))
        if not set(self.forms) <= set(FORMS):
            raise DescriptionError(f"{where}: unknown forms {self.forms}")
        self.object_ops = raw.get("object_ops", "full")
        if self.object_ops not in ("full", "basic"):
            raise DescriptionError(f"{where}: object_ops must be 'full' or 'basic'")
        self.from_object_dbid = raw.get("from_object_dbid", False)
        self.object_empty_null = raw.get("object_empty_text", "keep") == "null"
        self.log_domain = raw.get("log_domain", "velkano")
        self.inherit = raw.get("inherit", False)
        self.uses = list(raw.get("uses", []))
        self.includes = list(raw.get("includes", []))
        self.prelude = raw.get("prelude", "")
        self.enums = [Enum(e, where) for e in raw.get("enum", [])]
        self.constants = raw.get("constants", {})
        self.fields = [Field(f, self, where) for f in raw.get("field", [])]
        names = [f.name for f in self.fields]
        if len(set(names)) != len(names):
            raise DescriptionError(f"{where}: duplicate field names")
        index = 0
        for f in self.fields:
            if "object" in f.forms:
                f.index = index
                index += 1
        self.object_fields = [f for f in self.fields if "object" in f.forms]
        # On by default for a uint32 id; an int32 id takes it when asked for.
        id_kinds = ("uint32", "int32") if raw.get("get_by_id") else ("uint32",)
        self.get_by_id = raw.get("get_by_id", True) and any(
            f.name == "id" and f.kind in id_kinds for f in self.fields)
        if raw.get("get_by_id", False) and not self.get_by_id:
            raise DescriptionError(f"{where}: get_by_id needs a uint32 or int32 field 'id'")
        if "Tree" in self.containers and "Tree2" in self.containers:
            raise DescriptionError(f"{where}: a type has Tree or Tree2, not both")

    @property
    def has_tree(self):
        return "Tree" in self.containers

    @property
    def has_tree2(self):
        return "Tree2" in self.containers

    @property
    def links(self):
        """The container links the record embeds: (member, link type) each."""
        links = []
        if "List" in self.containers:
            links.append(("_listLink", "RecGenListLink"))
        if self.has_tree or self.has_tree2:
            links.append(("_treeLink", "RecGenTreeLink"))
        return links

    @property
    def header(self):
        """Include path of the public header."""
        return f"{self.rel_dir}/{self.stem}.h" if self.rel_dir else f"{self.stem}.h"

    @property
    def private_header(self):
        return f"{self.rel_dir}/{self.stem}_p.h" if self.rel_dir else f"{self.stem}_p.h"

    def stored(self, form):
        return [f for f in self.fields if form in f.forms]

    def field(self, name):
        for f in self.fields:
            if f.name == name:
                return f
        return None


class Registry:
    """All descriptions of a build, found by type and by enum name, read on demand."""

    def __init__(self, entries):
        self.entries = entries  # list of (root, path)
        self._by_type = None
        self._by_enum = None
        self.used_paths = set()

    def _load(self):
        self._by_type, self._by_enum = {}, {}
        for root, path in self.entries:
            with open(path, "rb") as f:
                try:
                    raw = tomllib.load(f)
                except tomllib.TOMLDecodeError as e:
                    raise DescriptionError(f"{path}: {e}")
            self._by_type[raw.get("type")] = (root, path)
            for e in raw.get("enum", []):
                self._by_enum[e.get("name")] = (root, path)

    def _record(self, table_name, key, what):
        if self._by_type is None:
            self._load()
        table = getattr(self, table_name)
        if key not in table:
            raise DescriptionError(f"{what} {key} is described by no registered .rec file")
        root, path = table[key]
        self.used_paths.add(os.path.abspath(path))
        return Record(path, root)

    def record(self, type_name):
        return self._record("_by_type", type_name, "record type")

    def enum_owner(self, enum_name):
        return self._record("_by_enum", enum_name, "enum")


class CType:
    """A plain C type held by a pointer field (a type in capitals, such as BE_BOOK)."""

    def __init__(self, declared):
        self.declared = declared
        self.type = declared
        self.containers = []


def resolve(record, registry):
    """Links enum and record references of the fields to their descriptions."""
    record.used = [record if t == record.type else registry.record(t) for t in record.uses]
    local_enums = {e.name: e for e in record.enums}
    for f in record.fields:
        if f.kind == "enum":
            if f.type in local_enums:
                f.enum = local_enums[f.type]
                f.enum_header = None
            else:
                owner = registry.enum_owner(f.type)
                f.enum = next(e for e in owner.enums if e.name == f.type)
                f.enum_header = owner.header
        if f.kind == "pointer" and f.type.upper() == f.type:
            f.ref = CType(f.type)
        elif f.kind in {"record", "list", "pointer"}:
            f.ref = record if f.type == record.type else registry.record(f.type)
            if f.kind == "list" and "List" not in f.ref.containers:
                raise DescriptionError(f"{record.stem}: {f.type} has no List for field {f.name}")
            missing = f.forms - set(f.ref.forms)
            if f.kind in ("record", "list") and missing:
                raise DescriptionError(f"{record.stem}: field {f.name} is stored in {sorted(missing)}, "
                                       f"which {f.type} lacks")
