"""marlinex --check and tagsmith --check as a script or a cron job runs
them: no terminal, the findings on standard output as NAME:LINE: message,
a summary line per file on standard error, exit status 0, 1 or 2, the
files named or those of the catalogue, and the folder left exactly as it
was. What the suite's converters and editors write checks clean, but for
what is true of their input."""

import os
import shutil
import stat
import subprocess

import tmuxlib

NOBODY = 65534
RUN_TIMEOUT = 30  # seconds; each run takes a fraction of one

NO_NODE = "no NODE line: the editor adds one with the node number of node.cue"
CUE_REFUSAL = "a cue file of the suite, not %s"


def crlf(*lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


CLEAN_CTL = crlf("NODE 363/34", "AKA 2:363/35", "PACKERS", "363/35 PKZIP", "ENDPACKERS", "MAILPATH C:\\ZETRA\\MAIL\\")
FAULTY_CTL = crlf("; mine", "NODE 363/34", "AKA 363/35", "MAILPATH C:/MAIL")
CLEAN_AREAS = crlf("1 WIZARD 363/34 363/35", "2 NET_MAIL 363/34", "P PASS 800")
FAULTY_AREAS = crlf("1 WIZARD 363/34 34", "2 wizard", "3 NETMAIL 363:34")


def counted(name, width):
    """A length byte and a name field of width bytes."""
    return bytes([len(name)]) + name.ljust(width, b"\0")[:width]


class CheckTest(tmuxlib.FolderTest):
    folder_prefix = "check-"

    def run_program(self, program, *arguments):
        """Runs the program as cron would: no terminal, no TERM."""
        result = subprocess.run([tmuxlib.binary(program)] + list(arguments), cwd=self.folder,
                                stdin=subprocess.DEVNULL, capture_output=True, encoding="latin-1",
                                env={"PATH": "/usr/bin:/bin", "LC_ALL": "C"}, timeout=RUN_TIMEOUT)
        return result.returncode, result.stdout, result.stderr

    def check(self, program, *names):
        return self.run_program(program, "--check", *names)

    def snapshot(self):
        """Every entry of the folder with its bytes, mode and modification time."""
        entries = {}
        for name in sorted(os.listdir(self.folder)):
            info = os.lstat(self.path(name))
            data = self.get(name) if stat.S_ISREG(info.st_mode) else None
            entries[name] = (data, info.st_mode, info.st_mtime_ns)
        return entries

    def assert_runs(self, runs):
        """(program, names, (status, output, errors)) each; the folder stays as it was."""
        before = self.snapshot()
        for program, names, expected in runs:
            with self.subTest(program=program, names=names):
                self.assertEqual(self.check(program, *names), expected)
        self.assertEqual(self.snapshot(), before)


class NamedFiles(CheckTest):
    def setUp(self):
        super().setUp()
        self.put("zetra.ctl", CLEAN_CTL)
        self.put("faulty.ctl", FAULTY_CTL)
        self.put("areas.bbs", CLEAN_AREAS)
        self.put("FAULTY.BBS", FAULTY_AREAS)

    def test_status_0_1_2_with_the_findings_and_a_summary_per_file(self):
        faulty_ctl = ("faulty.ctl:1: comment: dropped when saved\n"
                      "faulty.ctl:3: AKA 363/35 is not an address of the form zone:net/node\n"
                      "faulty.ctl:4: MAILPATH C:/MAIL is not a DOS path of the form [d:][path][\\]: / in place of \\\n")
        faulty_ctl_summary = ("faulty.ctl: 3 findings (1 comment, 1 AKA that is not zone:net/node, "
                              "1 path that is not a DOS path)\n")
        faulty_bbs = ("faulty.bbs:1: system 363/34 is listed twice in the node list (here as 34)\n"
                      "faulty.bbs:2: echo tag wizard is listed twice (first on line 1)\n"
                      "faulty.bbs:3: node-list entry 363:34 is not node, net/node or zone:net/node "
                      "(each with an optional .point)\n")
        faulty_bbs_summary = ("faulty.bbs: 3 findings (1 echo tag listed twice, 1 node-list entry that is not an "
                              "address, 1 system listed twice in a node list)\n")
        missing = "marlinex: cannot read missing.ctl: No such file or directory\n"
        self.assert_runs([
            ("marlinex", ["zetra.ctl"], (0, "", "")),
            ("tagsmith", ["areas.bbs"], (0, "", "")),
            ("marlinex", ["faulty.ctl"], (1, faulty_ctl, faulty_ctl_summary)),
            # Found the DOS way, named as given.
            ("tagsmith", ["faulty.bbs"], (1, faulty_bbs, faulty_bbs_summary)),
            ("marlinex", ["ZETRA.CTL", "faulty.ctl"], (1, faulty_ctl, faulty_ctl_summary)),
            ("marlinex", ["zetra.ctl", "missing.ctl"], (2, "", missing)),
            ("marlinex", ["missing.ctl", "faulty.ctl"], (2, faulty_ctl, missing + faulty_ctl_summary)),
            # A file of the wrong kind: everything the editor would not keep.
            ("marlinex", ["areas.bbs"],
             (1, "areas.bbs:0: " + NO_NODE + "\n" +
              "".join("areas.bbs:%d: begins with none of the ten keywords: dropped when saved\n" % n
                      for n in (1, 2, 3)),
              "areas.bbs: 4 findings (3 unknown lines, 1 missing NODE line)\n")),
        ])

    def test_each_file_is_followed_by_its_summary_where_both_streams_are_one(self):
        result = subprocess.run("%s --check faulty.ctl zetra.ctl faulty.ctl 2>&1" % tmuxlib.binary("marlinex"),
                                shell=True, cwd=self.folder, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        lines = result.stdout.splitlines()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(lines[0:4], lines[4:8])
        self.assertTrue(lines[3].startswith("faulty.ctl: 3 findings ("), lines)
        self.assertEqual(len(lines), 8)

    def test_a_wrong_command_line_is_status_2_and_checks_nothing(self):
        hint = ' (write ./-x for a file whose name begins with "-")'
        for program, arguments, problem in [("marlinex", ["--check", "zetra.ctl", "-x"], "unknown option -x" + hint),
                                            ("tagsmith", ["areas.bbs", "--check"], "--check must be the first argument"),
                                            ("tagsmith", ["--check", "--help"], "--help must be the only argument")]:
            with self.subTest(program=program, arguments=arguments):
                self.assertEqual(self.run_program(program, *arguments),
                                 (2, "", "%s: %s\nTry '%s --help' for more information.\n" % (program, problem, program)))

    def test_a_fifo_a_folder_and_an_unreadable_file_cannot_be_checked(self):
        os.mkfifo(self.path("fifo.ctl"))
        os.mkdir(self.path("folder.bbs"))
        self.assert_runs([
            ("marlinex", ["fifo.ctl"], (2, "", "marlinex: cannot read fifo.ctl: not a regular file\n")),
            ("tagsmith", ["folder.bbs", "areas.bbs"], (2, "", "tagsmith: cannot read folder.bbs: Is a directory\n")),
        ])
        # Root reads any file: the unreadable one is read by an unprivileged user.
        shutil.copy(tmuxlib.binary("tagsmith"), self.path(".tagsmith"))
        os.chmod(self.path(".tagsmith"), 0o755)
        os.chmod(self.path("areas.bbs"), 0)
        command = [self.path(".tagsmith"), "--check", "areas.bbs"]
        if os.geteuid() == 0:
            os.chown(self.folder, NOBODY, NOBODY)
            command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
        result = subprocess.run(command, cwd=self.folder, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=RUN_TIMEOUT)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", "tagsmith: cannot open areas.bbs: Permission denied\n"))


class Catalogues(CheckTest):
    def test_without_a_name_each_file_of_the_catalogue_is_checked(self):
        self.put("zetra.cue", crlf(" 3 ", "zetra.ctl   ", "FAULTY.CTL  ", " other.ctl  "))
        self.put("zetra.ctl", CLEAN_CTL)
        self.put("faulty.ctl", crlf("AKA 2:363/35"))
        self.put("other.ctl", CLEAN_CTL)
        self.put("areas.cue", crlf(" 1 ", "AREAS.BBS   "))
        self.put("areas.bbs", FAULTY_AREAS)
        self.assert_runs([
            ("marlinex", [], (1, "FAULTY.CTL:0: %s\n" % NO_NODE, "FAULTY.CTL: 1 finding (1 missing NODE line)\n")),
            ("tagsmith", [], (1, "".join("AREAS.BBS" + line[len("faulty.bbs"):] + "\n" for line in [
                "faulty.bbs:1: system 363/34 is listed twice in the node list (here as 34)",
                "faulty.bbs:2: echo tag wizard is listed twice (first on line 1)",
                "faulty.bbs:3: node-list entry 363:34 is not node, net/node or zone:net/node "
                "(each with an optional .point)"]),
                "AREAS.BBS: 3 findings (1 echo tag listed twice, 1 node-list entry that is not an address, "
                "1 system listed twice in a node list)\n")),
        ])
        self.put("areas.bbs", CLEAN_AREAS)
        self.assert_runs([("tagsmith", [], (0, "", ""))])

    def test_a_missing_catalogue_is_status_2_and_none_is_created(self):
        self.assert_runs([
            ("marlinex", [], (2, "", "marlinex: cannot read zetra.cue: No such file or directory\n")),
            ("tagsmith", [], (2, "", "tagsmith: cannot read areas.cue: No such file or directory\n")),
        ])
        self.assertEqual(os.listdir(self.folder), [])
        os.mkfifo(self.path("zetra.cue"))
        self.assert_runs([("marlinex", [], (2, "", "marlinex: cannot read zetra.cue: not a regular file\n"))])

    def test_names_the_editor_would_not_open_and_missing_files_are_status_2(self):
        self.put("zetra.cue", crlf(" 4 ", "../out.ctl", "NODE.CUE", "absent.ctl", "zetra.ctl"))
        self.put("areas.cue", crlf(" 1 ", "zetra.cue"))
        self.put("zetra.ctl", FAULTY_CTL)
        self.assert_runs([
            ("marlinex", [], (2, "zetra.ctl:1: comment: dropped when saved\n"
                                 "zetra.ctl:3: AKA 363/35 is not an address of the form zone:net/node\n"
                                 "zetra.ctl:4: MAILPATH C:/MAIL is not a DOS path of the form [d:][path][\\]: "
                                 "/ in place of \\\n",
                              "marlinex: cannot check ../out.ctl: not a file name of this folder\n"
                              "marlinex: cannot check NODE.CUE: " + CUE_REFUSAL % "a control file" + "\n"
                              "marlinex: cannot read absent.ctl: No such file or directory\n"
                              "zetra.ctl: 3 findings (1 comment, 1 AKA that is not zone:net/node, "
                              "1 path that is not a DOS path)\n")),
            ("tagsmith", [], (2, "", "tagsmith: cannot check zetra.cue: " + CUE_REFUSAL % "an area file" + "\n")),
        ])


class WhatTheSuiteWrites(CheckTest):
    def test_the_converters_output_has_only_the_findings_true_of_their_input(self):
        records = [counted(b"WIZARD", 40), counted(b"Wizard", 40), counted(b"A" * 30, 40), counted(b"NET MAIL", 40)]
        self.put("messages.ra", b"".join(record.ljust(128, b"\0") for record in records))
        self.assertEqual(self.run_program("dpw", "areas.bbs"), (0, "AREAS.BBS created.\n", ""))
        self.assertEqual(self.check("tagsmith", "AREAS.BBS"), (
            1,
            "AREAS.BBS:2: echo tag Wizard is listed twice (first on line 1)\n"
            "AREAS.BBS:3: echo tag longer than 20 characters: cut to 20 characters when saved\n",
            "AREAS.BBS: 2 findings (1 echo tag over 20 characters, 1 echo tag listed twice)\n"))
        table = counted(b"Local chat", 16).ljust(39, b"\0") + bytes(39) + counted(b"SYSOPS ONLY", 16).ljust(39, b"\0")
        self.put("config.bbs", bytes(1911) + table)
        self.assertEqual(self.run_program("dpx", "dpx.bbs"), (0, "DPX.BBS created.\n", ""))
        self.assertEqual(self.check("tagsmith", "DPX.BBS"), (0, "", ""))

    def keys(self, session, rows):
        """Each row: the keys (names, or ("text", typed)), then a text the screen must show."""
        for keys, shows in rows:
            for key in keys:
                if isinstance(key, tuple):
                    session.send_text(key[1])
                else:
                    session.send_keys(key)
            session.wait_for(shows)

    def test_the_editors_output_checks_clean(self):
        session = self.start([tmuxlib.binary("marlinex")])
        session.wait_for("Setup")
        self.keys(session, [
            (["Enter", ("text", "363"), "Enter"], "363"),
            (["Down", "Enter", ("text", "34"), "Enter", "Down", "Down", "Enter"], "Edit node number"),
            (["Enter", "Enter"], "Save control file"),
            (["Down", "Enter", "Enter", "Enter", ("text", "2"), "Enter", "Down", "Enter", ("text", "363"), "Enter",
              "Down", "Down", "Enter", ("text", "35"), "Enter", "End", "Enter"], "Save control file"),
            (["Down"] * 3 + ["Enter", "Enter", ("text", "363/35 PKZIP"), "Enter", "End", "Enter"], "Save control file"),
            (["Down"] * 5 + ["Enter", "Enter", ("text", "C:\\ZETRA\\MAIL\\"), "Enter", "End", "Enter"],
             "Save control file"),
            (["End", "Enter"], "Quit Marlinex"),
            (["End", "Enter"], "Thanks for using Marlinex"),
        ])
        self.assertEqual(session.wait_exit(), 0)
        self.assertIn(b"AKA 2:363/35", self.get("zetra.ctl"))
        self.assertIn(b"363/35 PKZIP", self.get("zetra.ctl"))

        self.put("areas.bbs", crlf("1 WIZARD", "2 NET_MAIL"))
        session = self.start([tmuxlib.binary("tagsmith")])
        session.wait_for("Edit an existing file")
        self.keys(session, [
            (["Enter", "Enter"], "Edit Areas"),
            (["Enter"], "2 - NET_MAIL"),
            (["Down", "Enter", "Down", "Enter"], "Edit a line"),
            (["End", ("text", " 363/34 363/35"), "Enter"], "Areas.bbs"),
            (["End", "Enter", "Down", "Enter"], "Quit Tagsmith"),
            (["End", "Enter"], "Thanks for using Tagsmith"),
        ])
        self.assertEqual(session.wait_exit(), 0)
        self.assertIn(b"1 WIZARD 363/34 363/35\r\n", self.get("areas.bbs"))
        self.assert_runs([("marlinex", [], (0, "", "")), ("tagsmith", [], (0, "", ""))])


if __name__ == "__main__":
    tmuxlib.main()
