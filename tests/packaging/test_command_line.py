"""The command lines of every program: -h, --help and --version answered
on standard output with status 0, and a wrong command line (an unknown
option, or for a converter a name that begins with "-") refused on
standard error with status 2, before any file or the terminal is touched;
every other argument list goes to the program as before."""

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

    def test_a_wrong_command_line_is_refused_with_status_2_and_touches_nothing(self):
        with open(os.path.join(self.folder, "messages.ra"), "wb") as f:
            f.write(bytes([6]) + b"WIZARD".ljust(127, b"\0"))
        converter_hint = ' (write ./%s for a file whose name begins with "-")'
        cases = [
            ("dpw", ["--help", "me"], "dpw: --help must be the only argument"),
            ("dpw", ["--version", "x"], "dpw: --version must be the only argument"),
            ("dpw", ["-x"], "dpw: unknown option -x" + converter_hint % "-x"),
            ("dpx", ["--HELP"], "dpx: unknown option --HELP" + converter_hint % "--HELP"),
            ("dpx", ["  -areas.bbs"], "dpx: unknown option -areas.bbs" + converter_hint % "-areas.bbs"),
            ("marlinex", ["--helpme"], "marlinex: unknown option --helpme"),
            ("marlinex", ["-h", "x"], "marlinex: -h must be the only argument"),
            ("tagsmith", ["areas.bbs", "-x"], "tagsmith: unknown option -x"),
        ]
        for program, arguments, line in cases:
            if program not in suite.programs():
                continue
            with self.subTest(program=program, arguments=arguments):
                result = self.run_in_folder(program, *arguments)
                hint = "Try '%s --help' for more information.\n" % program
                self.assertEqual((result.returncode, result.stdout, result.stderr), (2, "", line + "\n" + hint))
                self.assertEqual(os.listdir(self.folder), ["messages.ra"])

    def test_h_is_help_and_a_name_after_dot_slash_may_begin_with_a_dash(self):
        for program in suite.programs():
            with self.subTest(program=program):
                self.assertEqual(self.run_in_folder(program, "-h").stdout, self.run_in_folder(program, "--help").stdout)
        with open(os.path.join(self.folder, "messages.ra"), "wb") as f:
            f.write(bytes([6]) + b"WIZARD".ljust(127, b"\0"))
        result = self.run_in_folder("dpw", "./-x")
        self.assertEqual((result.returncode, result.stdout), (0, "./-X created.\n"))
        self.assertEqual(sorted(os.listdir(self.folder)), ["-X", "messages.ra"])

    def test_on_a_terminal_the_screen_and_the_modes_stay_as_they_were(self):
        for program in suite.programs():
            for argument in ("--help", "-x"):
                with self.subTest(program=program, argument=argument):
                    answer = self.run_in_folder(program, argument)
                    session = tmuxlib.Session("printf 'old text\\n'; exec %s %s" % (suite.binary(program), argument),
                                              cwd=self.folder)
                    self.addCleanup(session.close)
                    self.assertEqual(session.wait_exit(), answer.returncode)
                    lines = ["old text"] + (answer.stdout + answer.stderr).splitlines()
                    self.assertEqual([row.rstrip() for row in session.screen()[:len(lines)]], lines)
                    self.assertEqual(modes(session), ["icanon", "echo"])
                    self.assertEqual(os.listdir(self.folder), [])

if __name__ == "__main__":
    suite.main()
