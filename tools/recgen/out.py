"""Collects what the emitters produce: prototypes for the public header, bodies for the source."""


class Out:
    def __init__(self):
        self.decls = []     # public header lines
        self.source = []    # source file lines
        self.statics = []   # prototypes of internal helpers, placed before the bodies
        self.private = []   # prototypes for the private header (the engine's own use)

    def section(self, title):
        self.decls += ["", f"// {title}"]

    def func(self, proto, body, doc=None, public=True):
        """A function: prototype into the header (when public; into the private header when
        public is "private"), definition into the source."""
        if public == "private":
            if doc:
                self.private.append(f"// {doc}")
            self.private.append(proto + ";")
        elif public:
            if doc:
                self.decls.append(f"// {doc}")
            self.decls.append(proto + ";")
        else:
            proto = "static " + proto
            self.statics.append(proto + ";")
        self.source += ["", proto + " {"] + ["  " + line if line else "" for line in body] + ["}"]
