"""The main menu in a real xterm under Xvfb. xterm honours REP, so the
console's start-up probe turns it on there; the picture drawn with REP must
be the picture drawn without it, pixel for pixel and so cell for cell, and
that must be the picture of every cell painted in its own colours.

Needs Xvfb, xterm, xwd and netpbm's xwdtopnm (scripts/install-deps installs
them). The test is skipped, and says so, only when the X display cannot start.
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import tmuxlib

TOOLS = ["Xvfb", "xterm", "xwd", "xwdtopnm"]
DEADLINE = 15.0
POLL_SECONDS = 0.05


class DisplayUnavailable(Exception):
    pass


class Display:
    """An Xvfb server on the first free display number."""

    def __init__(self, folder):
        read_end, write_end = os.pipe()
        self._log = open(os.path.join(folder, "xvfb.log"), "w+")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=self._log, stderr=subprocess.STDOUT)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + DEADLINE
        with os.fdopen(read_end, "rb", buffering=0) as answer:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = answer.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.close()
            self._log.seek(0)
            raise DisplayUnavailable(self._log.read().strip() or "Xvfb gave no display number")
        self.name = ":" + number.strip().decode()

    def screenshot(self):
        """The whole screen as the bytes of a PPM picture."""
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.name], capture_output=True, check=True)
        return subprocess.run(["xwdtopnm"], input=xwd.stdout, capture_output=True, check=True).stdout

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()


def colours(ppm):
    """How many different pixel values a P6 picture holds."""
    header_end = 0
    for _ in range(4):  # P6, width, height, maximum, each followed by one blank
        while ppm[header_end:header_end + 1].isspace():
            header_end += 1
        while not ppm[header_end:header_end + 1].isspace():
            header_end += 1
    pixels = ppm[header_end + 1:]
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})


def standing():
    """A condition on screenshots that holds once a picture stands: the same
    picture three captures in a row, and more than a blank screen."""
    previous = []

    def steady(shot):
        previous.append(shot)
        return len(previous) >= 3 and previous[-3] == previous[-2] == shot and colours(shot) >= 3

    return steady


class XtermMainMenu(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in TOOLS if shutil.which(tool) is None]
        if missing:
            raise AssertionError("missing %s; scripts/install-deps installs them" % ", ".join(missing))
        cls.folder = tempfile.mkdtemp(prefix="xterm-e2e-")
        try:
            cls.display = Display(cls.folder)
        except DisplayUnavailable as error:
            shutil.rmtree(cls.folder, ignore_errors=True)
            raise unittest.SkipTest("skipped: the X display could not start: %s" % error)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def wait_for(self, condition, what):
        deadline = time.monotonic() + DEADLINE
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                self.fail("timed out after %.0f s waiting for %s" % (DEADLINE, what))
            time.sleep(POLL_SECONDS)

    def run_menu(self, flag, settled, what):
        """Runs the main menu in xterm and returns its report and the first
        picture for which settled(picture) holds."""
        report = os.path.join(self.folder, "report" + flag)
        env = dict(os.environ, DISPLAY=self.display.name, LC_ALL="C.UTF-8")
        env.pop("XAUTHORITY", None)
        with open(os.path.join(self.folder, "xterm" + flag + ".log"), "w") as log:
            xterm = subprocess.Popen(["xterm", "-geometry", "80x25+0+0", "-u8", "+sb", "-e",
                                      tmuxlib.binary("menushot"), flag, report],
                                     env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            self.wait_for(lambda: os.path.exists(report) and os.path.getsize(report) > 0, "menushot's report")
            picture = self.wait_for(lambda: (lambda shot: shot if settled(shot) else None)(self.display.screenshot()),
                                    what)
            with open(report) as f:
                return f.read().strip(), picture
        finally:
            xterm.terminate()
            xterm.wait(timeout=DEADLINE)

    def test_the_menu_drawn_with_repeat_is_the_menu_drawn_without(self):
        without_report, without = self.run_menu("--no-repeat", standing(), "the main menu drawn without REP")
        self.assertEqual(without_report, "repeat off")
        with_report, drawn_with = self.run_menu("--repeat", lambda shot: shot == without,
                                                "the picture drawn with REP to equal the one without")
        self.assertEqual(with_report, "repeat on", "xterm honours REP, so the probe must prove it")
        self.assertEqual(drawn_with, without)

    def test_the_console_draws_the_picture_of_every_cell_in_its_own_colours(self):
        """Reverse video and relative moves give the same pixels as the plainest painting."""
        plain_report, plain = self.run_menu("--plain", standing(), "the main menu painted cell by cell")
        self.assertEqual(plain_report, "plain")
        console_report, drawn = self.run_menu("--no-repeat", lambda shot: shot == plain,
                                              "the console's picture to equal the one painted cell by cell")
        self.assertEqual(console_report, "repeat off")
        self.assertEqual(drawn, plain)


if __name__ == "__main__":
    tmuxlib.main()
