"""Runs a check script of scripts/ on a small tree with a planted file and says whether it
found what was planted: shared by the planted tests of the checks."""
import os
import shutil
import subprocess
import sys
import tempfile


def run_planted(root, script, options, files, planted, line):
    """Writes files ({path below the tree: text}) into a fresh tree, runs scripts/<script> with
    options on it and returns None when it fails naming planted:line (line 0: passes), else
    what it did instead."""
    work = tempfile.mkdtemp(prefix=script + "-")
    try:
        for rel, text in files.items():
            path = os.path.join(work, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, os.path.join(root, "scripts", script)] + options + [work],
                             capture_output=True, text=True, check=False)
    finally:
        shutil.rmtree(work)
    if line == 0:
        return None if run.returncode == 0 else f"{planted}: expected a pass, got {run.returncode}: {run.stdout}"
    expected = f"{planted}:{line}:"
    if run.returncode != 1 or expected not in run.stdout:
        return f"expected a failure naming {expected} for\n{files[planted]}got {run.returncode}: {run.stdout}{run.stderr}"
    return None
