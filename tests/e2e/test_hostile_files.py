"""The programs on files that are not what they should be: links to
/dev/zero, FIFOs, a 2 GB sparse messages.ra, 8 GB sparse text files, long
lines, cue files that exist but cannot be read. Each run ends at once,
within a fixed memory (an address-space limit far below what a whole-file
read would take), with the one error line and status 1, the error box, or
the right result.

The memory limit leaves no room for the sanitizers' shadow memory, so
those runs use the build without sanitizers named by SUITE_PLAIN_BIN_DIR.
Permission cases run the program as an unprivileged user, since root (as
in CI) may read anything."""

import os
import resource
import shutil
import stat
import subprocess

import tmuxlib

MEMORY_LIMIT = 64 * 1024 * 1024  # bytes of address space
NOBODY = 65534
RUN_TIMEOUT = 10  # seconds; each run should take a fraction of one
SPARSE_SIZE = 8 * 1024 ** 3  # far past every text file's size limit; reading it would take a minute
CUE_FILE_LIMIT = 64 * 1024
ZETRA_CUE, NODE_CUE, AREAS_CUE = b" 1 \r\nzetra.ctl\r\n", b"363/34     \r\n", b" 1 \r\nareas.bbs   \r\n"


def plain(name):
    return os.path.join(os.environ.get("SUITE_PLAIN_BIN_DIR", tmuxlib.bin_dir()), name)


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def counted(name, width, record):
    return (bytes([len(name)]) + name.ljust(width, b"\0")).ljust(record, b"\0")


class HostileFiles(tmuxlib.FolderTest):
    folder_prefix = "hostile-"

    def convert(self, program, name):
        return subprocess.run([plain(program), name], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=RUN_TIMEOUT, preexec_fn=limited)

    def start_limited_marlinex(self):
        session = tmuxlib.Session("ulimit -v %d; exec %s" % (MEMORY_LIMIT // 1024, plain("marlinex")),
                                  cwd=self.folder)
        self.addCleanup(session.close)
        return session

    def assert_one_line(self, session, line):
        screen = session.screen()
        self.assertEqual(screen[0].rstrip(), line)
        self.assertTrue(all(not row.strip() for row in screen[1:]))
        self.assertTrue(session.cursor_visible())


class ConverterInputs(HostileFiles):
    def test_inputs_that_are_not_regular_files_are_refused_at_once(self):
        os.mkfifo(self.path("fifo"))
        cases = [
            ("dpw", "messages.ra", "/dev/zero"),
            ("dpx", "CONFIG.BBS", "/dev/zero"),
            ("dpw", "Messages.Ra", "fifo"),
        ]
        for program, name, target in cases:
            with self.subTest(program=program, target=target):
                os.symlink(target, self.path(name))
                result = self.convert(program, "areas.bbs")
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.decode(), "%s: cannot read %s: not a regular file\n" %
                                 (program, name.lower()))
                self.assertEqual(sorted(os.listdir(self.folder)), sorted(["fifo", name]))
                os.remove(self.path(name))

    def test_a_2_gb_sparse_messages_ra_costs_no_more_than_its_table(self):
        with open(self.path("messages.ra"), "wb") as f:
            f.write(counted(b"WIZARD", 40, 128) + counted(b"The Pub", 40, 128))
            f.seek(2 * 1024 ** 3 - 128)
            f.write(counted(b"FAR AWAY", 40, 128))
        result = self.convert("dpw", "areas.bbs")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"AREAS.BBS created.\n")
        self.assertEqual(self.get("AREAS.BBS"), b"  1 WIZARD\r\n  2 The_Pub\r\n")


class CueFiles(HostileFiles):
    def test_cue_files_that_are_not_regular_files_stop_the_start_up(self):
        os.mkfifo(self.path("fifo"))
        cases = [("zetra.cue", "/dev/zero"), ("node.cue", "/dev/zero"), ("zetra.cue", "fifo"),
                 ("node.cue", "fifo")]
        for name, target in cases:
            with self.subTest(name=name, target=target):
                for cue in ("zetra.cue", "node.cue"):
                    if os.path.lexists(self.path(cue)):
                        os.remove(self.path(cue))
                self.put("zetra.cue", b" 1 \r\nzetra.ctl\r\n")
                self.put("node.cue", b"363/34     \r\n")
                os.remove(self.path(name))
                os.symlink(target, self.path(name))
                session = self.start_limited_marlinex()
                self.assertEqual(session.wait_exit(timeout=RUN_TIMEOUT), 1)
                self.assert_one_line(session, "marlinex: cannot read %s: not a regular file" % name)
                self.assertTrue(os.path.islink(self.path(name)))

    def test_lines_as_long_as_the_limit_allows_cost_no_more_than_short_ones(self):
        self.put("zetra.cue", b" 2 \r\n" + b"x" * (CUE_FILE_LIMIT - 100) + b"\r\nabc.ctl\r\n")
        self.put("node.cue", b"363/34" + b" " * (CUE_FILE_LIMIT - 100) + b"9\r\n")
        self.put("abc.ctl", b"NODE 1/1 " + b"y" * (15 * 1024 * 1024) + b"\r\nDUPPATH C:\\DUP\r\n")
        session = self.start_limited_marlinex()
        session.wait_for(" Marlinex 1.1 ", timeout=RUN_TIMEOUT)
        session.send_keys("Space")  # the pick list of the catalogue
        session.wait_for(" (A) - xxxxxxxxxxxx ", timeout=RUN_TIMEOUT)
        self.assertIn(" (B) -      abc.ctl ", session.text())
        session.send_keys("Down", "Enter")
        session.wait_for(" Edit it anyway ", timeout=RUN_TIMEOUT)  # the NODE line is cut by the reader
        session.send_keys("Down", "Enter")
        session.wait_for(" Keyword           - Defined ", timeout=RUN_TIMEOUT)
        self.assertFalse(session.exited())


class FilesPastTheirLimit(HostileFiles):
    """A text file larger than its kind's size limit is refused before any
    of it is read: at start-up with one line and status 1, on opening with
    the error box. The files are sparse, so reading one would take a minute."""

    def put_sparse(self, name, start):
        with open(self.path(name), "wb") as f:
            f.write(start)
            f.truncate(SPARSE_SIZE)

    def test_a_cue_file_past_its_limit_stops_the_start_up(self):
        cases = [("marlinex", "zetra.cue", {"zetra.cue": ZETRA_CUE, "node.cue": NODE_CUE}),
                 ("marlinex", "node.cue", {"zetra.cue": ZETRA_CUE, "node.cue": NODE_CUE}),
                 ("tagsmith", "areas.cue", {"areas.cue": AREAS_CUE})]
        for program, large, files in cases:
            with self.subTest(program=program, large=large):
                for name in os.listdir(self.folder):
                    os.remove(self.path(name))
                for name, data in files.items():
                    self.put(name, data)
                self.put_sparse(large, files[large])
                session = self.start([tmuxlib.binary(program)])
                self.assertEqual(session.wait_exit(timeout=RUN_TIMEOUT), 1)
                self.assert_one_line(session, "%s: cannot read %s: File too large" % (program, large))
                self.assertEqual(sorted(os.listdir(self.folder)), sorted(files))
                self.assertEqual(os.path.getsize(self.path(large)), SPARSE_SIZE)

    def test_a_control_file_or_area_file_past_its_limit_is_refused_on_opening(self):
        cases = [("marlinex", "zetra.ctl", {"zetra.cue": ZETRA_CUE, "node.cue": NODE_CUE}, " Marlinex 1.1 ",
                  ["Space"], " (A) -    zetra.ctl "),
                 ("tagsmith", "areas.bbs", {"areas.cue": AREAS_CUE}, " Tagsmith 1.1 ", ["Enter"],
                  " (A) -    areas.bbs ")]
        for program, large, files, menu, to_pick_list, pick in cases:
            with self.subTest(program=program, large=large):
                for name, data in files.items():
                    self.put(name, data)
                self.put_sparse(large, b"NODE 363/34\r\n")
                session = self.start([tmuxlib.binary(program)])
                session.wait_for(menu, timeout=RUN_TIMEOUT)
                session.send_keys(*to_pick_list)
                session.wait_for(pick, timeout=RUN_TIMEOUT)
                session.send_keys("Enter")
                session.wait_for("cannot read %s: File too large" % large, timeout=RUN_TIMEOUT)
                session.send_keys("x")
                session.wait_for(menu, timeout=RUN_TIMEOUT)
                self.assertFalse(session.exited())
                self.assertEqual(os.path.getsize(self.path(large)), SPARSE_SIZE)


class UnreadableCueFiles(HostileFiles):
    """As an unprivileged user, a cue file of mode 000 stops the start-up
    with one line and status 1, and stays as it was."""

    def setUp(self):
        super().setUp()
        if os.geteuid() == 0:
            os.chown(self.folder, NOBODY, NOBODY)
        # Copies the unprivileged user may run, wherever the build lies.
        for program in ("marlinex", "tagsmith"):
            shutil.copy(tmuxlib.binary(program), self.path("." + program))
            os.chmod(self.path("." + program), 0o755)

    def start_unprivileged(self, program):
        prefix = "setpriv --reuid=%d --regid=%d --clear-groups " % (NOBODY, NOBODY) if os.geteuid() == 0 else ""
        session = tmuxlib.Session(prefix + self.path("." + program), cwd=self.folder)
        self.addCleanup(session.close)
        return session

    def test_an_unreadable_cue_file_is_never_overwritten(self):
        zetra, node, areas = ZETRA_CUE, NODE_CUE, AREAS_CUE
        cases = [("marlinex", "node.cue", {"zetra.cue": zetra, "node.cue": node}),
                 ("marlinex", "zetra.cue", {"zetra.cue": zetra, "node.cue": node}),
                 ("marlinex", "node.cue", {"node.cue": node}),
                 ("marlinex", "zetra.cue", {"zetra.cue": zetra}),
                 ("tagsmith", "areas.cue", {"areas.cue": areas})]
        for program, unreadable, files in cases:
            with self.subTest(program=program, unreadable=unreadable, files=sorted(files)):
                for name in ("zetra.cue", "node.cue", "areas.cue"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                for name, data in files.items():
                    self.put(name, data)
                    if os.geteuid() == 0:
                        os.chown(self.path(name), NOBODY, NOBODY)
                os.chmod(self.path(unreadable), 0)
                session = self.start_unprivileged(program)
                self.assertEqual(session.wait_exit(timeout=RUN_TIMEOUT), 1)
                self.assert_one_line(session, "%s: cannot open %s: Permission denied" % (program, unreadable))
                self.assertEqual(sorted(n for n in os.listdir(self.folder) if not n.startswith(".")),
                                 sorted(files))
                self.assertEqual(stat.S_IMODE(os.stat(self.path(unreadable)).st_mode), 0)
                os.chmod(self.path(unreadable), 0o644)
                self.assertEqual(self.get(unreadable), files[unreadable])


if __name__ == "__main__":
    tmuxlib.main()
