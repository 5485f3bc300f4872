"""dpw and dpx on a real terminal: beside real input files, the overwrite
question answered through keys as tmux sends them, the terminal's modes
while a key is awaited and after every way out, and runs whose standard
input and output are not the terminal."""

import os
import resource
import signal
import subprocess

import tmuxlib

QUESTION = "File already exists. Do you want to overwrite it (Y/N)?"
REFUSED = "Program terminated. Use another filename."


def counted(name, width):
    """A length byte and a name field of width bytes."""
    return bytes([len(name)]) + name.ljust(width, b"\0")[:width]


def messages_ra():
    """200 records of 128 bytes: boards 1, 9, 10, 100 and 200 named, 50 unused though filled."""
    records = [bytes(128)] * 200
    names = {1: b"WIZARD", 9: b"Nine lives", 10: b"Caf\x82 talk", 100: b"X" * 40, 200: b"NETMAIL"}
    for board, name in names.items():
        records[board - 1] = counted(name, 40).ljust(128, b"\0")
    records[49] = (b"\0" + b"FILLED BUT UNUSED").ljust(128, b"\0")
    return b"".join(records)


MESSAGES_RA_OUTPUT = (b"  1 WIZARD\r\n  9 Nine_lives\r\n 10 Caf\x82_talk\r\n100 " + b"X" * 40 +
                      b"\r\n200 NETMAIL\r\n")


def config_bbs():
    """The board table from offset 1911, ending inside board 3's entry."""
    head = bytes(range(256)) * 7 + bytes(1911 - 7 * 256)
    table = counted(b"Local chat", 16).ljust(39, b"\0") + bytes(39) + counted(b"SYSOPS ONLY", 16)[:5]
    return head + table


# Board 3's name ends where the file does.
CONFIG_BBS_OUTPUT = b";\r\n  1 Local_chat\r\n  3 SYSO\r\n"


def modes(session):
    """The pane terminal's echo and canonical-input flags, as stty shows them."""
    tty = session.display("#{pane_tty}")
    flags = subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True, check=True).stdout.split()
    return [flag for flag in flags if flag.lstrip("-") in ("icanon", "echo")]


def no_file_may_grow():
    """A file-size limit of 0 bytes, with SIGXFSZ as a program finds it at start (Python's
    subprocess gives it back its default)."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


KEY_MODE = ["-icanon", "-echo"]
LINE_MODE = ["icanon", "echo"]


class ConverterTestCase(tmuxlib.FolderTest):
    folder_prefix = "converters-"

    def setUp(self):
        super().setUp()
        self.put("messages.ra", messages_ra())
        self.put("CONFIG.BBS", config_bbs())

    def entries(self):
        return sorted(os.listdir(self.folder))

    def start_at_question(self, program, name):
        session = self.start([tmuxlib.binary(program), name])
        session.wait_for(QUESTION)
        session.wait_for(lambda s: modes(s) == KEY_MODE, what="echo and line editing off")
        self.assertEqual(session.screen()[0].rstrip(), QUESTION)
        self.assertEqual(session.cursor(), (1, len(QUESTION) + 1))
        return session

    def assert_top_line_only(self, session, line):
        screen = session.screen()
        self.assertEqual(screen[0].rstrip(), line)
        self.assertEqual("".join(screen[1:]).strip(), "")


class OnTheTerminal(ConverterTestCase):
    def test_dpw_clears_the_screen_and_creates_the_file(self):
        session = self.start("printf 'old text\\n%.0s' 1 2 3 4; exec " + tmuxlib.binary("dpw") + " areas.bbs")
        self.assertEqual(session.wait_exit(), 0)
        self.assert_top_line_only(session, "AREAS.BBS created.")
        self.assertEqual(session.cursor(), (2, 1))
        self.assertEqual(self.get("AREAS.BBS"), MESSAGES_RA_OUTPUT)

    def test_dpx_reads_its_input_whatever_its_case(self):
        session = self.start([tmuxlib.binary("dpx"), "  new.bbs"])
        self.assertEqual(session.wait_exit(), 0)
        self.assert_top_line_only(session, "NEW.BBS created.")
        self.assertEqual(self.get("NEW.BBS"), CONFIG_BBS_OUTPUT)

    def test_ignored_keys_then_y_replaces_the_file_of_either_case(self):
        self.put("areas.bbs", b"old")
        session = self.start_at_question("dpw", "AREAS.BBS")
        session.send_keys("x", "Enter", "Escape", "Up", "F1", "C-Home")
        session.send_text("é")
        session.send_keys("y")
        self.assertEqual(session.wait_exit(), 0)
        self.assert_top_line_only(session, "AREAS.BBS created.")
        self.assertEqual(modes(session), LINE_MODE)
        self.assertEqual(self.get("areas.bbs"), MESSAGES_RA_OUTPUT)
        self.assertEqual(self.get("areas.bbs.bak"), b"old")  # the file replaced, as it was
        self.assertNotIn("AREAS.BBS", self.entries())

    def test_ignored_keys_then_n_keeps_the_file(self):
        self.put("AREAS.BBS", b"old")
        session = self.start_at_question("dpx", "areas.bbs")
        session.send_keys("x", "Enter", "Escape", "Down", "z", "N")
        self.assertEqual(session.wait_exit(), 1)
        self.assert_top_line_only(session, REFUSED)
        self.assertEqual(modes(session), LINE_MODE)
        self.assertEqual(self.get("AREAS.BBS"), b"old")

    def test_checks_end_with_their_line_and_status_1(self):
        cases = [
            ("dpw", [], "Syntax : DPW Filename.ext"),
            ("dpx", ["   "], "Syntax : DPX Filename.ext"),
            ("dpw", ["abcdefghi.bbs"], "Invalid filename."),
        ]
        for program, arguments, line in cases:
            with self.subTest(program=program, arguments=arguments):
                session = self.start([tmuxlib.binary(program)] + arguments)
                self.assertEqual(session.wait_exit(), 1)
                self.assert_top_line_only(session, line)
        os.remove(os.path.join(self.folder, "messages.ra"))
        self.put("AREAS.BBS", b"old")
        session = self.start([tmuxlib.binary("dpw"), "areas.bbs"])
        self.assertEqual(session.wait_exit(), 1)
        self.assert_top_line_only(session, "Messages.ra not found.")
        self.assertEqual(self.get("AREAS.BBS"), b"old")

    def test_sigterm_at_the_question_gives_the_modes_back(self):
        self.put("AREAS.BBS", b"old")
        session = self.start_at_question("dpw", "areas.bbs")
        session.kill(signal.SIGTERM)
        self.assertEqual(session.wait_exit(), 128 + signal.SIGTERM)
        self.assertEqual(modes(session), LINE_MODE)
        self.assertEqual(self.get("AREAS.BBS"), b"old")

    def test_suspend_at_the_question_gives_the_modes_back_until_continued(self):
        self.put("AREAS.BBS", b"old")
        session = self.start_at_question("dpw", "areas.bbs")
        session.kill(signal.SIGTSTP)
        session.wait_for(lambda s: modes(s) == LINE_MODE, what="modes given back while stopped")
        session.kill(signal.SIGCONT)
        session.wait_for(lambda s: modes(s) == KEY_MODE, what="key mode again after SIGCONT")
        session.send_keys("y")
        self.assertEqual(session.wait_exit(), 0)
        self.assertEqual(self.get("AREAS.BBS"), MESSAGES_RA_OUTPUT)


class Redirected(ConverterTestCase):
    def test_keys_from_the_terminal_unechoed_while_output_goes_to_a_file(self):
        self.put("AREAS.BBS", b"old")
        session = self.start("exec " + tmuxlib.binary("dpw") + " areas.bbs > out.txt")
        session.wait_for(lambda s: os.path.exists(os.path.join(self.folder, "out.txt")) and
                         self.get("out.txt") == QUESTION.encode(), what="the question in out.txt")
        session.wait_for(lambda s: modes(s) == KEY_MODE, what="echo and line editing off")
        session.send_keys("x", "Enter", "Up", "y")
        self.assertEqual(session.wait_exit(), 0)
        self.assertEqual("".join(session.screen()).strip(), "")  # nothing echoed
        self.assertEqual(self.get("out.txt"), (QUESTION + "\nAREAS.BBS created.\n").encode())
        self.assertEqual(self.get("AREAS.BBS"), MESSAGES_RA_OUTPUT)

    def test_answer_read_from_a_pipe_and_no_escape_sequences(self):
        self.put("AREAS.BBS", b"old")
        session = self.start("printf 'x\\r\\033[Ay' | " + tmuxlib.binary("dpx") +
                             " areas.bbs > out.txt 2> err.txt")
        self.assertEqual(session.wait_exit(), 0)
        self.assertEqual(self.get("out.txt"), (QUESTION + "\nAREAS.BBS created.\n").encode())
        self.assertEqual(self.get("err.txt"), b"")
        self.assertEqual("".join(session.screen()).strip(), "")
        self.assertEqual(self.get("AREAS.BBS"), CONFIG_BBS_OUTPUT)

    def test_end_of_input_counts_as_n(self):
        self.put("AREAS.BBS", b"old")
        for data in (b"", b"x\r\n\x1b[A"):
            with self.subTest(data=data):
                result = subprocess.run([tmuxlib.binary("dpw"), "areas.bbs"], cwd=self.folder, input=data,
                                        capture_output=True, timeout=30)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, (QUESTION + "\n" + REFUSED + "\n").encode())
                self.assertEqual(self.get("AREAS.BBS"), b"old")

    def test_a_file_size_limit_is_a_write_error_like_any_other(self):
        self.put("areas.bbs", b"old")
        cases = [("dpw", "new.bbs", b"", "dpw: cannot create NEW.BBS: File too large"),
                 ("dpx", "AREAS.BBS", b"y", "dpx: cannot write AREAS.BBS: File too large")]
        for program, name, keys, error in cases:
            with self.subTest(program=program, name=name):
                result = subprocess.run([tmuxlib.binary(program), name], cwd=self.folder, input=keys,
                                        capture_output=True, timeout=30, preexec_fn=no_file_may_grow)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), error + "\n")
                self.assertEqual(self.entries(), ["CONFIG.BBS", "areas.bbs", "messages.ra"])
                self.assertEqual(self.get("areas.bbs"), b"old")

    def test_file_error_is_one_line_on_standard_error_and_status_1(self):
        result = subprocess.run([tmuxlib.binary("dpw"), "nodir/a.bbs"], cwd=self.folder,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, "dpw: cannot create NODIR/A.BBS: No such file or directory\n")


if __name__ == "__main__":
    tmuxlib.main()
