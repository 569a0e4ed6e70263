"""File work shared by the build's generators (recgen.py and tools/bookgen): the registry of
record descriptions, outputs rewritten only when their text changes, and depfiles."""


def registry_entries(paths):
    """The (root, description path) of each line of the registry files, in order."""
    entries = []
    for p in paths:
        with open(p, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line:
                    root, rec = line.split("\t")
                    entries.append((root, rec))
    return entries


def write_if_changed(path, text):
    """Writes text to path unless the file holds it already, so that what depends on an
    unchanged output is not rebuilt."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_depfile(path, target, deps):
    """A depfile saying that target depends on deps."""
    with open(path, "w", encoding="utf-8") as f:
        f.write(target + ": " + " ".join(deps) + "\n")
