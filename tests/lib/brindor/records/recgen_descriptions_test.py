"""The generator refuses faulty descriptions with a message naming the fault."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

RECGEN = os.environ.get("RECGEN", os.path.join(os.path.dirname(__file__), "..", "..", "..", "..",
                                               "tools", "recgen", "recgen.py"))

GOOD = """
type = "TST_Good"
declared = "TST_GOOD"

[[field]]
name = "id"
kind = "uint32"
"""


class DescriptionErrors(unittest.TestCase):
    def generate(self, text, others=()):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for i, t in enumerate((text,) + tuple(others)):
                p = os.path.join(d, f"tst_{i}.rec")
                with open(p, "w") as f:
                    f.write(textwrap.dedent(t))
                paths.append(p)
            registry = os.path.join(d, "registry")
            with open(registry, "w") as f:
                f.writelines(f"{d}\t{p}\n" for p in paths)
            r = subprocess.run([sys.executable, RECGEN, "--registry", registry, "--desc", paths[0],
                                "--root", d, "--out", os.path.join(d, "out")],
                               capture_output=True, text=True)
            produced = sorted(os.listdir(os.path.join(d, "out"))) if r.returncode == 0 else []
            self.header = ""
            if r.returncode == 0:
                with open(os.path.join(d, "out", "tst_0.h")) as f:
                    self.header = f.read()
            return r.returncode, r.stderr, produced

    def test_a_good_description_gives_three_files(self):
        rc, err, produced = self.generate(GOOD)
        self.assertEqual(rc, 0, err)
        self.assertEqual(produced, ["tst_0.cpp", "tst_0.h", "tst_0_p.h"])

    def test_faults_are_refused_with_their_reason(self):
        cases = [
            ('colour = "red"\n' + GOOD, "unknown keys ['colour']"),
            (GOOD + 'colour = "red"\n', "unknown field keys ['colour']"),
            (GOOD + '[[field]]\nname = "code"\nkind = "string"\n', "needs a size"),
            (GOOD + '[[field]]\nname = "x"\nkind = "text"\n', "unknown kind"),
            (GOOD + '[[field]]\nname = "r"\nkind = "record"\ntype = "TST_None"\n',
             "TST_None is described by no registered"),
            (GOOD + '[[field]]\nname = "p"\nkind = "pointer"\ntype = "TST_Good"\n',
             "must be memory only"),
            (GOOD + '[[field]]\nname = "id"\nkind = "int32"\n', "duplicate field names"),
            ('type = "TST_X"\n', "'declared' is required"),
            (GOOD + '[[field]]\nname = "d"\nkind = "double"\n', "a double has no object form"),
            (GOOD + '[[field]]\nname = "d"\nkind = "double"\nforms = ["db"]\ndefault = "1"\n',
             "number default expected"),
            (GOOD + '[[field]]\nname = "n"\nkind = "int32"\nreset = false\n',
             "'reset' applies to memory-only fields"),
            (GOOD + '[[field]]\nname = "n"\nkind = "int32"\nmissing = "default"\n',
             "'missing' applies to enum fields stored as text"),
            (GOOD + '[[field]]\nname = "n"\nkind = "int32"\ndb_empty_text = "delete"\n',
             "'db_empty_text' applies to string fields"),
            (GOOD + '[[field]]\nname = "n"\nkind = "int32"\nops = "set"\n', "ops must be"),
            ('type = "TST_X"\ndeclared = "TST_X"\nget_by_id = true\n[[field]]\nname = "id"\n'
             'kind = "string"\nsize = 8\n', "get_by_id needs a uint32 or int32 field 'id'"),
        ]
        # A stored sub-record whose type lacks the holder's forms.
        bare = 'type = "TST_Bare"\ndeclared = "TST_BARE"\nforms = []\n'
        rc, err, _ = self.generate(GOOD + '[[field]]\nname = "b"\nkind = "record"\ntype = "TST_Bare"\n',
                                   others=(bare,))
        self.assertEqual(rc, 1)
        self.assertIn("which TST_Bare lacks", err)
        for text, reason in cases:
            with self.subTest(reason=reason):
                rc, err, _ = self.generate(text)
                self.assertEqual(rc, 1)
                self.assertIn(reason, err)

    def test_accessor_options_shape_the_header(self):
        text = ('type = "TST_Opts"\ndeclared = "TST_OPTS"\nforms = ["db"]\nget_by_id = true\n'
                '[[field]]\nname = "id"\nkind = "int32"\n'
                '[[field]]\nname = "data"\nkind = "string"\nsize = 8\nops = "get"\n'
                '[[field]]\nname = "cache"\nkind = "int32"\nmemory = true\nops = "none"\n')
        rc, err, _ = self.generate(text)
        self.assertEqual(rc, 0, err)
        for name, present in [("TST_Opts_GetData(", True), ("TST_Opts_SetData(", False),
                              ("TST_Opts_GetCache(", False), ("TST_Opts_SetCache(", False),
                              ("TST_Opts_GetId(", True), ("TST_Opts_SetId(", True),
                              ("TST_Opts_List_GetById(const TST_OPTS_LIST *p_list, int32_t key)", True)]:
            with self.subTest(name=name):
                self.assertEqual(name in self.header, present)


if __name__ == "__main__":
    unittest.main()
