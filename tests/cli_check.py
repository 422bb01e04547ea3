"""What the Python checks of korvanta-cli share: a fresh work folder, the
program run in it with its exit status checked, and the failures collected
(each printed as it is found; the check exits 1 when there was one)."""
import os
import shutil
import subprocess
import sys


class CliCheck:
    def __init__(self, cli, work):
        self.cli, self.work = cli, work
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        self.failures = []

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, file=sys.stderr)

    def run(self, *args, status=0, env=None):
        r = subprocess.run([self.cli, *args], capture_output=True, cwd=self.work, env=env)
        if r.returncode != status:
            self.fail(f"{args}: exit {r.returncode}, stderr {r.stderr.decode(errors='replace')[:300]}")
        return r

    def finish(self):
        sys.exit(1 if self.failures else 0)
