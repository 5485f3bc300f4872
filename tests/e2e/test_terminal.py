"""The terminal console on a real terminal: keys as tmux sends them, the
frame's cells and colours, and the terminal given back on every way out."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

import tmuxlib

BACKDROP = 0x07
TEXT = 0x0F
BAR = 0x70

# (tmux send-keys names, or ("hex", bytes) / ("text", literal); the code keyecho shows)
KEYS = [
    (["Up"], -72),
    (["Down"], -80),
    (["Home"], -71),
    (["End"], -79),
    (["NPage"], -81),
    (["PPage"], -73),
    (["IC"], -82),
    (["DC"], -83),
    (["F1"], -59),
    (["F10"], -68),
    (["S-F1"], -84),
    (["C-F1"], -94),
    (["M-F1"], -104),
    (["BTab"], -15),
    (["C-Home"], -119),
    (["C-End"], -117),
    (["BSpace"], 8),  # the pane's erase character is DEL
    (["C-h"], 127),   # so ^H is Ctrl-Backspace
    (["Enter"], 13),
    (["Escape"], 27),  # alone, after the Esc wait
    (["a"], 97),
    (("text", "é"), 0x82),
    (("hex", "1b 5b 5b 41"), -59),           # Linux console F1
    (("hex", "1b 4f 42"), -80),              # application-mode Down
    (("hex", "1b 5b 37 7e"), -71),           # rxvt Home
    (("hex", "1b 5b 31 33 3b 35 75"), 10),   # kitty Ctrl-Enter
    (("hex", "1b 5b 31 3b 35 44"), -115),    # Ctrl-Left
    (["KP0"], 48),                           # the keypad in application mode types what it shows
    (["KP+"], 43),
    (["KP/"], 47),
    (["KPEnter"], 13),
    (("hex", "1b 4f 6d"), 45),               # st's keypad minus
    (("hex", "1b 5b 31 30 34 3b 35 75"), 127),  # kitty Ctrl-H: Ctrl-Backspace
    (("hex", "1b 5d"), -27),                 # Alt-]: no string sequence swallowing the next key
    (["x"], 120),
]

COOKED = {"icanon", "echo", "isig", "icrnl", "opost"}


def key_line(count, code):
    return "Key %d: %d " % (count, code)


class KeyEcho(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="keyecho-")
        self.addCleanup(folder.cleanup)
        self.session = tmuxlib.Session([tmuxlib.binary("keyecho")], cwd=folder.name)
        self.addCleanup(self.session.close)
        self.session.wait_for("Key 0: none")

    def send(self, keys):
        if isinstance(keys, tuple) and keys[0] == "hex":
            self.session.send_hex(keys[1])
        elif isinstance(keys, tuple):
            self.session.send_text(keys[1])
        else:
            self.session.send_keys(*keys)

    def assert_cell(self, row, col, ch, attribute):
        cell = self.session.cell(row, col)
        self.assertEqual((cell.ch, tmuxlib.Session.attribute(cell)), (ch, attribute), "cell %d,%d" % (row, col))

    def assert_restored(self):
        assert_restored(self, self.session)

    def quit(self):
        self.session.send_keys("Escape")
        self.session.send_keys("Escape")
        return self.session.wait_exit()

    def test_frame_cells_and_colours(self):
        self.assert_cell(1, 1, "▓", BACKDROP)
        self.assert_cell(3, 10, "┌", TEXT)
        self.assert_cell(3, 40, "─", TEXT)
        self.assert_cell(7, 70, "│", TEXT)
        self.assert_cell(12, 70, "┘", TEXT)
        self.assert_cell(6, 12, "K", BAR)
        self.assert_cell(13, 12, "▓", BAR)   # shadow under the box
        self.assert_cell(4, 72, "▓", BAR)    # shadow right of it
        self.assert_cell(13, 73, "▓", BACKDROP)
        self.assertEqual(self.session.cursor(), (6, 42))
        self.assertTrue(self.session.cursor_visible())
        self.assertEqual(self.session.display("#{wrap_flag}"), "0")
        self.assertTrue(self.session.keypad_application())

    def test_keys_arrive_as_key_codes(self):
        for count, (keys, code) in enumerate(KEYS, start=1):
            with self.subTest(keys=keys):
                self.send(keys)
                self.session.wait_for(key_line(count, code))
        self.assertEqual(self.quit(), 0)

    def test_quitting_leaves_the_last_frame_and_gives_the_terminal_back(self):
        self.assertEqual(self.quit(), 0)
        screen = self.session.screen()
        self.assertEqual(screen[0].rstrip(), "keyecho: bye")
        self.assertEqual("".join(screen[1:]).strip(), "")
        self.assert_cell(1, 1, "k", BACKDROP)
        self.assertEqual(self.session.cursor(), (2, 1))
        self.assert_restored()

    def end_by(self, sig):
        before = self.session.screen()
        self.session.kill(sig)
        self.assertEqual(self.session.wait_exit(), 128 + sig)
        # The picture ends on the pane's last row, so it scrolls up a line.
        self.assertEqual(self.session.screen(), before[1:] + [" " * 80])
        self.assertEqual(self.session.cursor(), (25, 1))
        self.assert_restored()

    def test_sigterm_restores_and_leaves_the_cursor_below_the_picture(self):
        self.end_by(signal.SIGTERM)

    def test_sighup_restores_and_leaves_the_cursor_below_the_picture(self):
        self.end_by(signal.SIGHUP)

    def test_crash_signal_restores(self):
        self.session.kill(signal.SIGSEGV)
        self.assertNotEqual(self.session.wait_exit(), 0)  # 139, or 1 from a sanitizer's report
        self.assertEqual(self.session.cursor()[0], 25)
        self.assert_restored()

    def test_suspend_gives_the_terminal_back_and_continue_repaints(self):
        self.session.kill(signal.SIGTSTP)
        self.session.wait_for(lambda s: s.cursor_visible() and s.display("#{wrap_flag}") == "1"
                              and not s.keypad_application(), what="modes given back on SIGTSTP")
        self.assertTrue(COOKED <= self.session.tty_modes())
        self.session.tmux("send-keys", "-R", "-t", "0")  # the pane is reset and cleared meanwhile
        self.session.wait_for(lambda s: s.cell(3, 10).ch == " ", what="cleared pane")
        self.session.kill(signal.SIGCONT)
        self.session.wait_for(lambda s: s.cell(3, 10).ch == "┌" and s.display("#{wrap_flag}") == "0"
                              and s.keypad_application(), what="raw mode and repaint after SIGCONT")
        self.assertFalse("icanon" in self.session.tty_modes())
        self.session.send_keys("Up")
        self.session.wait_for(key_line(1, -72))
        self.assertEqual(self.quit(), 0)

    def test_resize_repaints(self):
        self.session.resize(100, 30)
        self.session.wait_for(lambda s: s.cell(3, 10).ch == "┌" and s.cell(1, 81).ch == " ",
                              what="frame on the larger window")
        self.assert_cell(13, 12, "▓", BAR)
        self.session.resize(80, 23)
        self.session.wait_for(lambda s: s.cell(23, 80).ch == "▓", what="frame on 23 rows")
        self.session.send_keys("Down")
        self.session.wait_for(key_line(1, -80))
        self.assertEqual(self.quit(), 0)

    def test_too_small_holds_keys_until_large_enough(self):
        self.session.resize(60, 20)
        self.session.wait_for("needs 80x23, has 60x20")
        self.session.send_keys("Down", "Up")
        self.session.resize(80, 25)
        self.session.wait_for(key_line(2, -72))
        self.assert_cell(3, 10, "┌", TEXT)
        self.assertEqual(self.quit(), 0)

    def test_200_keys_held_on_the_notice_all_arrive(self):
        self.session.resize(60, 20)
        self.session.wait_for("needs 80x23, has 60x20")
        letters = "abcdefghijklmnopqrstuvwxyz"
        typed = [letters[i % 26] for i in range(200)]
        for start in range(0, 200, 50):
            self.session.send_keys(*typed[start:start + 50])
        self.session.resize(80, 25)
        self.session.wait_for(key_line(200, ord(typed[-1])))
        history = " ".join(str(ord(ch)) for ch in typed)
        self.assertTrue(history.endswith(self.session.screen()[7][11:67].strip()))
        self.assertEqual(self.quit(), 0)

    def test_the_notice_wraps_and_always_shows_the_way_out(self):
        for width, height, lines in [
                (70, 20, ["Terminal too small: needs 80x23, has 70x20 (Ctrl-C quits without", "saving)"]),
                (40, 10, ["Terminal too small: needs 80x23, has", "40x10 (Ctrl-C quits without saving)"]),
                (20, 2, ["Needs 80x23, has", "20x2 (Ctrl-C quits)"])]:
            with self.subTest(size=(width, height)):
                self.session.resize(width, height)
                self.session.wait_for(lambda s: [row.rstrip() for row in s.screen()[:len(lines)]] == lines,
                                      what="the notice at %dx%d" % (width, height))
        self.session.send_keys("C-c")
        self.assertEqual(self.session.wait_exit(), 130)
        self.assertEqual(self.session.cursor(), (2, 1))  # the shell goes on below the notice
        self.assert_restored()

    def test_ctrl_c_on_the_notice_ends_without_saving(self):
        self.session.resize(70, 25)
        self.session.wait_for("needs 80x23, has 70x25")
        self.session.send_keys("C-c")
        self.assertEqual(self.session.wait_exit(), 130)
        self.assertEqual(self.session.cursor(), (3, 1))
        self.assert_restored()

    def test_ctrl_c_is_an_ordinary_key(self):
        self.session.send_keys("C-c")
        self.session.wait_for(key_line(1, 3))
        self.assertEqual(self.quit(), 0)


def assert_restored(test, session):
    test.assertTrue(session.cursor_visible(), "cursor hidden after the program ended")
    test.assertEqual(session.display("#{wrap_flag}"), "1", "autowrap still off")
    test.assertFalse(session.keypad_application(), "keypad still in application mode")
    modes = session.tty_modes()
    test.assertTrue(COOKED <= modes, "not cooked: %s" % sorted(COOKED - modes))


class MarlinexEnds(unittest.TestCase):
    """marlinex at its main menu, ended by a signal: the shell goes on below the picture."""

    def start(self, command, height=25, node_cue=b"363/34     \r\n"):
        folder = tempfile.mkdtemp(prefix="marlinex-end-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        with open(os.path.join(folder, "zetra.cue"), "wb") as f:
            f.write(b" 1 \r\nzetra.ctl   \r\n")
        with open(os.path.join(folder, "node.cue"), "wb") as f:
            f.write(node_cue)
        session = tmuxlib.Session(command, cwd=folder, height=height)
        self.addCleanup(session.close)
        return session, folder

    def test_sigterm_at_the_main_menu(self):
        session, _ = self.start([tmuxlib.binary("marlinex")])
        session.wait_for(" Marlinex 1.1 ")
        before = session.screen()
        self.assertTrue(session.keypad_application())
        session.kill(signal.SIGTERM)
        self.assertEqual(session.wait_exit(), 128 + signal.SIGTERM)
        self.assertEqual(session.screen(), before[1:] + [" " * 80])
        self.assertEqual(session.cursor(), (25, 1))
        assert_restored(self, session)

    def test_sighup_on_a_taller_terminal(self):
        session, _ = self.start([tmuxlib.binary("marlinex")], height=30)
        session.wait_for(" Marlinex 1.1 ")
        before = session.screen()
        session.kill(signal.SIGHUP)
        self.assertEqual(session.wait_exit(), 128 + signal.SIGHUP)
        self.assertEqual(session.screen(), before)
        self.assertEqual(session.cursor(), (26, 1))
        assert_restored(self, session)

    def test_a_file_size_limit_makes_a_save_an_ordinary_write_error(self):
        # node.cue unpadded, so that a save of "363/34     " has other bytes to write
        session, folder = self.start("ulimit -f 0; exec '%s'" % tmuxlib.binary("marlinex"), node_cue=b"363/34\r\n")
        session.wait_for(" Marlinex 1.1 ")
        session.send_keys("Down", "Down", "Down", "Enter")
        session.wait_for(" Setup ")
        session.send_keys("Up", "Enter")  # Save
        session.wait_for("cannot write node.cue: File too large")
        self.assertEqual(sorted(os.listdir(folder)), ["node.cue", "zetra.cue"])
        with open(os.path.join(folder, "node.cue"), "rb") as f:
            self.assertEqual(f.read(), b"363/34\r\n")
        session.send_keys("Down", "Enter")  # Leave without saving: back to the Setup screen
        session.wait_for(lambda s: "File too large" not in "".join(s.screen()), what="the box closed")
        session.kill(signal.SIGTERM)
        self.assertEqual(session.wait_exit(), 128 + signal.SIGTERM)
        assert_restored(self, session)

    def test_a_terminal_that_cannot_address_the_cursor_is_refused(self):
        for command, line in [
                (["env", "TERM=dumb"], "marlinex: needs a terminal that can address the cursor; TERM=dumb cannot"),
                (["env", "-u", "TERM"], "marlinex: needs a terminal that can address the cursor; TERM is not set")]:
            with self.subTest(command=command):
                session, folder = self.start(command + [tmuxlib.binary("marlinex")])
                self.assertEqual(session.wait_exit(), 2)
                screen = session.screen()
                self.assertEqual(screen[0].rstrip(), line)
                self.assertEqual("".join(screen[1:]).strip(), "")
                self.assertEqual(sorted(os.listdir(folder)), ["node.cue", "zetra.cue"])
                self.assertTrue(COOKED <= session.tty_modes())


class MainMenuWithAndWithoutRepeat(unittest.TestCase):
    """tmux 3.3 ignores REP after a non-ASCII glyph, so the start-up probe
    must leave it off there: the menu let use REP where proven shows the
    same cells as the menu that never uses it."""

    def menu_cells(self, flag, folder):
        report = os.path.join(folder, "report" + flag)
        with tmuxlib.Session([tmuxlib.binary("menushot"), flag, report], cwd=folder) as session:
            session.wait_for(lambda s: os.path.exists(report) and os.path.getsize(report) > 0, what="the report")
            session.wait_for(lambda s: s.cell(25, 80).ch == "▓" and s.cursor_visible(), what="the whole menu")
            with open(report) as f:
                return f.read().strip(), session.cells()

    def test_same_cells(self):
        with tempfile.TemporaryDirectory(prefix="menushot-") as folder:
            _, without = self.menu_cells("--no-repeat", folder)
            decision, allowed = self.menu_cells("--repeat", folder)
        self.assertEqual(without[2][2:25], [tmuxlib.Cell(ch, 0, 7) for ch in " Edit an existing file "])
        self.assertEqual(allowed, without, "with %s" % decision)


class AsciiLocale(unittest.TestCase):
    def test_box_and_shade_as_ascii_look_alikes(self):
        with tempfile.TemporaryDirectory(prefix="keyecho-") as folder, \
                tmuxlib.Session([tmuxlib.binary("keyecho")], cwd=folder, locale="C") as session:
            session.wait_for("Key 0: none")
            screen = session.screen()
            self.assertEqual(screen[0], "#" * 80)
            self.assertEqual(screen[2][9:12], "+--")
            self.assertEqual(screen[3][9], "|")
            self.assertEqual(session.attribute(session.cell(13, 12)), BAR)
            session.send_keys("Escape")
            session.send_keys("Escape")
            self.assertEqual(session.wait_exit(), 0)


class NoTerminal(unittest.TestCase):
    def test_without_a_terminal_one_line_and_status_2(self):
        result = subprocess.run([tmuxlib.binary("keyecho")], stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, "keyecho: needs a terminal on standard input and output\n")


if __name__ == "__main__":
    tmuxlib.main()
