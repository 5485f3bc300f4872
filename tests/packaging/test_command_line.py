"""--help and --version of every program: answered on standard output with
status 0 before any file or the terminal is touched; every other argument
list goes to the program as before."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import suite

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import tmuxlib  # noqa: E402


def modes(session):
    """The pane terminal's echo and canonical-input flags, as stty shows them."""
    tty = session.display("#{pane_tty}")
    flags = subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True, check=True).stdout.split()
    return [flag for flag in flags if flag.lstrip("-") in ("icanon", "echo")]


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="command-line-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def run_in_folder(self, program, *arguments):
        return subprocess.run([suite.binary(program)] + list(arguments), cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=30)

    def test_help_and_version_in_an_empty_folder(self):
        for program in suite.programs():
            expected_start = {"--help": "Usage: %s" % program,
                              "--version": "%s (fidosuite) %s\n" % (program, suite.options.version)}
            for option, start in expected_start.items():
                with self.subTest(program=program, option=option):
                    result = self.run_in_folder(program, option)
                    self.assertEqual(result.returncode, 0)
                    self.assertTrue(result.stdout.startswith(start), result.stdout)
                    self.assertEqual(result.stderr, "")
                    self.assertEqual(os.listdir(self.folder), [])
        result = self.run_in_folder("dpw", "--help")
        self.assertIn("\n       dpw --version\n", result.stdout)
        self.assertIn(" dpw(1) ", result.stdout)

    def test_other_argument_lists_go_to_the_program(self):
        cases = [
            ("dpw", ["--help", "x"], 1, "Messages.ra not found.\n"),
            ("dpx", ["--HELP"], 1, "Config.bbs not found.\n"),
            ("dpw", ["-h"], 1, "Messages.ra not found.\n"),
        ]
        for program, arguments, status, output in cases:
            with self.subTest(program=program, arguments=arguments):
                result = self.run_in_folder(program, *arguments)
                self.assertEqual((result.returncode, result.stdout), (status, output))
        with open(os.path.join(self.folder, "messages.ra"), "wb") as f:
            f.write(bytes([6]) + b"WIZARD".ljust(127, b"\0"))
        result = self.run_in_folder("dpw", "--version", "x")
        self.assertEqual((result.returncode, result.stdout), (0, "--VERSION X created.\n"))
        for editor in (p for p in suite.programs() if p in suite.EDITORS):
            with self.subTest(program=editor):
                # Not answered, so the editor looks for its terminal as before.
                self.assertEqual(self.run_in_folder(editor, "--helpme").returncode, 2)

    def test_on_a_terminal_the_screen_and_the_modes_stay_as_they_were(self):
        for program in suite.programs():
            with self.subTest(program=program):
                help_text = self.run_in_folder(program, "--help").stdout
                session = tmuxlib.Session("printf 'old text\\n'; exec %s --help" % suite.binary(program), cwd=self.folder)
                self.addCleanup(session.close)
                self.assertEqual(session.wait_exit(), 0)
                lines = ["old text"] + help_text.splitlines()
                self.assertEqual([row.rstrip() for row in session.screen()[:len(lines)]], lines)
                self.assertEqual(modes(session), ["icanon", "echo"])
                self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    suite.main()
