"""Runs programs of the suite in tmux for the end-to-end tests.

Each Session has a tmux server of its own (its own socket, no config file)
with one 80 x 25 window and no status line. The pane runs this file as a
small job-control parent (see _run_program): the program gets a process
group of its own in the foreground, as under an interactive shell, so that
SIGTSTP really stops it; its exit status goes to a file, and the pane stays
open afterwards so that the last screen can be inspected.

Waiting is always for a condition with a deadline, never a fixed sleep.

A test script calls tmuxlib.main(), which takes --bin-dir <dir> off the
command line (see bin_dir()) and runs unittest.
"""

import argparse
import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from collections import namedtuple

ROWS = 25
COLS = 80
POLL_SECONDS = 0.02
DEFAULT_TIMEOUT = 15.0

_BIN_DIR = None
_session_numbers = itertools.count(1)

# One screen cell: its character, and its foreground and background as PC
# colour numbers (0-15), or None where the terminal's default colour shows.
Cell = namedtuple("Cell", "ch fg bg")


def bin_dir():
    """The folder of the built programs, from --bin-dir."""
    if _BIN_DIR is None:
        raise RuntimeError("tmuxlib.main() was not called with --bin-dir")
    return _BIN_DIR


def binary(name):
    return os.path.join(bin_dir(), name)


def main():
    """Takes --bin-dir off the command line and runs the tests of __main__."""
    global _BIN_DIR
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bin-dir", required=True)
    options, rest = parser.parse_known_args()
    _BIN_DIR = os.path.abspath(options.bin_dir)
    unittest.main(argv=[sys.argv[0]] + rest)


def _pc_colour(ansi):
    """ANSI colour numbers swap red and blue against the PC's."""
    return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1)


class _Pen:
    def __init__(self):
        self.fg = None
        self.bg = None
        self.reverse = False

    def cell(self, ch):
        return Cell(ch, self.bg, self.fg) if self.reverse else Cell(ch, self.fg, self.bg)

    def apply(self, parameters):
        values = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.fg = self.bg = None
                self.reverse = False
            elif v in (7, 27):
                self.reverse = v == 7
            elif 30 <= v <= 37:
                self.fg = _pc_colour(v - 30)
            elif 90 <= v <= 97:
                self.fg = 8 + _pc_colour(v - 90)
            elif v == 39:
                self.fg = None
            elif 40 <= v <= 47:
                self.bg = _pc_colour(v - 40)
            elif 100 <= v <= 107:
                self.bg = 8 + _pc_colour(v - 100)
            elif v == 49:
                self.bg = None
            elif v in (38, 48):
                i += self._extended(v, values[i + 1:])
            i += 1

    def _extended(self, which, rest):
        """38;5;n and 48;5;n (n < 16 maps to the palette), 38;2;r;g;b: skipped."""
        if rest[:1] == [5] and len(rest) >= 2:
            colour = _pc_colour(rest[1] & 7) + (rest[1] & 8) if rest[1] < 16 else None
            if which == 38:
                self.fg = colour
            else:
                self.bg = colour
            return 2
        if rest[:1] == [2]:
            return 4
        return 0


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(text, rows=ROWS, cols=COLS):
    """Cells of `capture-pane -p -e -N` output: rows x cols of Cell."""
    pen = _Pen()
    grid = []
    for line in text.split("\n")[:rows]:
        row = []
        position = 0
        for match in _SGR.finditer(line):
            row.extend(pen.cell(ch) for ch in line[position:match.start()])
            pen.apply(match.group(1).replace(":", ";"))
            position = match.end()
        row.extend(pen.cell(ch) for ch in line[position:])
        row = row[:cols]
        row.extend(Cell(" ", None, None) for _ in range(cols - len(row)))
        grid.append(row)
    while len(grid) < rows:
        grid.append([Cell(" ", None, None) for _ in range(cols)])
    return grid


class Session:
    """One program in a tmux pane of its own server.

    command: a list of arguments (or one shell command line), started in cwd;
    env: further variables for the program; locale: its LC_ALL (tmux puts
    its own LC_CTYPE into panes, so only LC_ALL decides reliably).
    """

    def __init__(self, command, cwd=None, env=None, width=COLS, height=ROWS, locale="C.UTF-8"):
        self.width = width
        self.height = height
        self.socket = "e2e-%d-%d-%s" % (os.getpid(), next(_session_numbers), os.urandom(3).hex())
        self._dir = tempfile.mkdtemp(prefix="tmuxlib-")
        self._status = os.path.join(self._dir, "status")
        argv = ["/bin/sh", "-c", command] if isinstance(command, str) else list(command)
        variables = dict(env or {})
        variables["LC_ALL"] = locale
        start = ["start-server", ";", "set-option", "-g", "status", "off", ";",
                 "new-session", "-d", "-x", str(width), "-y", str(height), "-c", cwd or os.getcwd()]
        for name, value in variables.items():
            start += ["-e", "%s=%s" % (name, value)]
        start += [sys.executable, os.path.abspath(__file__), "--run", self._status, "--"] + argv
        # Manual, so that resize() holds; set before a session exists, it takes the server down.
        start += [";", "set-option", "-g", "window-size", "manual"]
        self._socket_path = None
        try:
            self.tmux(*start)
            self._socket_path = self.display("#{socket_path}")
            self.wait_for(lambda s: s.display("#{pane_width}x#{pane_height}") == "%dx%d" % (width, height),
                          what="pane size %dx%d" % (width, height))
        except BaseException:
            self.close()
            raise

    # -- tmux ---------------------------------------------------------------

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null"] + list(args),
                                capture_output=True, text=True, encoding="utf-8", errors="replace")
        if result.returncode != 0:
            raise RuntimeError("tmux %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def display(self, fmt):
        """A tmux format of the pane, e.g. '#{cursor_flag}'."""
        return self.tmux("display-message", "-p", "-t", "0", fmt).rstrip("\n")

    # -- input --------------------------------------------------------------

    def send_keys(self, *names):
        """tmux key names: Up, NPage, F1, S-F1, C-Home, M-F1, BTab, Escape ..."""
        self.tmux("send-keys", "-t", "0", *names)

    def send_text(self, text):
        """Literal text, as typed."""
        self.tmux("send-keys", "-t", "0", "-l", text)

    def send_hex(self, data):
        """Exact bytes: a bytes object or a hex string such as '1b 5b 41'."""
        if isinstance(data, (bytes, bytearray)):
            pairs = ["%02x" % b for b in data]
        else:
            pairs = data.split()
        self.tmux("send-keys", "-t", "0", "-H", *pairs)

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "0", "-x", str(width), "-y", str(height))
        self.width = width
        self.height = height

    # -- output -------------------------------------------------------------

    def screen(self):
        """The pane's rows as text, each padded to the pane's width."""
        text = self.tmux("capture-pane", "-p", "-N", "-t", "0")
        rows = text.split("\n")[:self.height]
        rows += [""] * (self.height - len(rows))
        return [row.ljust(self.width)[:self.width] for row in rows]

    def text(self):
        return "\n".join(self.screen())

    def cells(self):
        """rows x columns of Cell(ch, fg, bg)."""
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "0"), self.height, self.width)

    def cell(self, row, col):
        """The cell at a 1-based row and column."""
        return self.cells()[row - 1][col - 1]

    @staticmethod
    def attribute(cell):
        """The PC attribute byte of a cell, or None where a default colour shows."""
        if cell.fg is None or cell.bg is None:
            return None
        return cell.fg | (cell.bg << 4)

    def row_attributes(self, row, first, last):
        """The set of attribute bytes of a row's cells from column first to last."""
        cells = self.cells()[row - 1]
        return {Session.attribute(cells[col - 1]) for col in range(first, last + 1)}

    def cursor(self):
        """The cursor as a 1-based (row, column)."""
        x, y = self.display("#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def cursor_visible(self):
        return self.display("#{cursor_flag}") == "1"

    def keypad_application(self):
        """Whether the pane's keypad is in application mode (ESC =)."""
        return self.display("#{keypad_flag}") == "1"

    def tty_modes(self):
        """The pane's terminal settings as `stty -a` names them: a set such as {"icanon", "-echo", ...}."""
        result = subprocess.run(["stty", "-a", "-F", self.display("#{pane_tty}")],
                                capture_output=True, text=True, check=True)
        return set(result.stdout.replace(";", " ").split())

    # -- waiting ------------------------------------------------------------

    def wait_for(self, condition, timeout=DEFAULT_TIMEOUT, what=None):
        """Waits until condition holds and returns its value.

        condition: a text that must appear on the screen, or a function of
        the session whose result counts when it is true.
        """
        if isinstance(condition, str):
            needle = condition
            condition = lambda s: needle in s.text()
            what = what or repr(needle)
        deadline = time.monotonic() + timeout
        while True:
            value = condition(self)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out after %.1f s waiting for %s; screen:\n%s"
                                     % (timeout, what or "condition", self.text()))
            time.sleep(POLL_SECONDS)

    def exited(self):
        return os.path.exists(self._status)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The program's exit status (128 + n after signal n)."""
        self.wait_for(lambda s: s.exited(), timeout, what="the program to end")
        with open(self._status) as f:
            return int(f.read().strip())

    def program_pid(self):
        """The process id of the program (the child of the pane's first process)."""
        shell = int(self.display("#{pane_pid}"))
        def child(_):
            try:
                with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
                    pids = f.read().split()
            except OSError:
                return None
            return int(pids[0]) if pids else None
        return self.wait_for(child, what="the program's process")

    def kill(self, signal_number):
        os.kill(self.program_pid(), signal_number)

    # -- end ----------------------------------------------------------------

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "kill-server"],
                       capture_output=True)
        if self._socket_path:
            try:
                os.unlink(self._socket_path)  # tmux leaves it behind
            except OSError:
                pass
        shutil.rmtree(self._dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class FolderTest(unittest.TestCase):
    """A test that runs the programs in a fresh folder of its own, with the
    readers and writers of its files and sessions closed at the end."""

    folder_prefix = "suite-e2e-"

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=self.folder_prefix)
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def put(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def start(self, command, **options):
        session = Session(command, cwd=self.folder, **options)
        self.addCleanup(session.close)
        return session


def _run_program(status_path, argv):
    """Runs argv as a foreground job and keeps the pane once it has ended.

    Like an interactive shell, the parent stays in the session while the
    program has a process group of its own, so the group is not orphaned and
    stop signals work; a stopped program waits for SIGCONT from the test.
    """
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpgrp())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass  # the child did it first
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            break
    code = os.waitstatus_to_exitcode(status)
    os.tcsetpgrp(0, os.getpgrp())
    with open(status_path + ".new", "w") as f:
        f.write("%d\n" % (128 - code if code < 0 else code))
    os.rename(status_path + ".new", status_path)
    while True:
        signal.pause()


if __name__ == "__main__" and len(sys.argv) > 3 and sys.argv[1] == "--run" and sys.argv[3] == "--":
    _run_program(sys.argv[2], sys.argv[4:])
