"""scripts/install-deps as an ordinary user runs it: nothing to do when
everything is there; when a package is missing and neither root nor a
working sudo can install it, one message that names the packages and the
command to run as root, and a non-zero status, with nothing installed.

The script runs under a PATH of links to chosen tools, so a tool can be
made missing; as root the test drops to an unprivileged user (setpriv).
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import suite

NOBODY = 65534

# What the script itself uses, and apt-get, so that it gets as far as
# asking for root.
SCRIPT_TOOLS = ["bash", "dirname", "id", "apt-get"]
BUILD_TOOLS = ["c++", "cmake", "make"]


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="install-deps-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        os.chmod(self.scratch, 0o755)
        # A copy that the unprivileged user can read wherever the tree is.
        self.script = os.path.join(self.scratch, "scripts", "install-deps")
        shutil.copytree(suite.source("scripts"), os.path.dirname(self.script))

    def tools(self, names, scripts=None):
        """A folder of links to the named tools, and of the given scripts
        (name: bash text) in place of real tools."""
        folder = tempfile.mkdtemp(prefix="path-", dir=self.scratch)
        os.chmod(folder, 0o755)
        for name in names:
            path = shutil.which(name)
            self.assertIsNotNone(path, name)
            os.symlink(path, os.path.join(folder, name))
        for name, text in (scripts or {}).items():
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write("#!%s\n%s\n" % (shutil.which("bash"), text))
            os.chmod(path, 0o755)
        return folder

    def run_unprivileged(self, path, group="build"):
        command = [self.script, group]
        if os.geteuid() == 0:
            command = [shutil.which("setpriv"), "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
        return subprocess.run(command, env={"PATH": path, "HOME": self.scratch, "LC_ALL": "C"},
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)

    def test_nothing_missing_needs_no_root(self):
        result = self.run_unprivileged(self.tools(SCRIPT_TOOLS + BUILD_TOOLS))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_a_missing_package_without_root_or_sudo_names_the_command_to_run_as_root(self):
        without_cmake = [tool for tool in SCRIPT_TOOLS + BUILD_TOOLS if tool != "cmake"]
        cases = {
            "no sudo": None,
            "a sudo that refuses": 'echo "sudo: nobody is not in the sudoers file" >&2; exit 1',
        }
        expected = ("install-deps: missing cmake; installing needs root, and sudo is not there or not allowed.\n"
                    "Run this as root, then try again:\n"
                    "  apt-get update && apt-get install -y --no-install-recommends cmake\n")
        for case, sudo in cases.items():
            with self.subTest(case=case):
                result = self.run_unprivileged(self.tools(without_cmake, {} if sudo is None else {"sudo": sudo}))
                self.assertEqual((result.returncode, result.stdout, result.stderr), (1, "", expected))

    def test_the_message_names_every_missing_package(self):
        result = self.run_unprivileged(self.tools(SCRIPT_TOOLS + ["c++"]))
        self.assertEqual(result.returncode, 1)
        self.assertIn("install-deps: missing cmake make;", result.stderr)
        self.assertIn(" --no-install-recommends cmake make\n", result.stderr)

    def test_a_sudo_that_needs_no_password_installs_the_missing_packages(self):
        log = os.path.join(self.scratch, "apt-get.log")
        with open(log, "w"):
            pass
        os.chmod(log, 0o666)
        scripts = {"sudo": 'echo "sudo $*" >>%s; [ "$1" = -n ] && shift; exec "$@"' % log,
                   "apt-get": 'echo "apt-get $*" >>%s' % log}
        tools = [tool for tool in SCRIPT_TOOLS + BUILD_TOOLS + ["env", "true"] if tool not in ("apt-get", "make")]
        result = self.run_unprivileged(self.tools(tools, scripts))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "installing: make\n", ""))
        with open(log) as f:
            self.assertEqual(f.read().splitlines(), [
                "sudo -n true",
                "sudo apt-get update -q",
                "apt-get update -q",
                "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends make",
                "apt-get install -y -q --no-install-recommends make",
            ])


if __name__ == "__main__":
    suite.main()
