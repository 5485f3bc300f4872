"""The README's command lines do what it shows.

A code block of the README whose lines begin with "$ " is a transcript: each
such line is a command, and the lines up to the next command are what it
prints (standard output and standard error together; a last line "..."
stands for the rest). The transcripts of one section run one after another
in a fresh empty folder, with the built programs first on PATH; a "cd" in
one carries on into the next. A transcript that ends with an editor alone
("$ tagsmith") starts it in tmux, and the key tables that follow drive it:
a table with the columns "step", "keys" and "then the screen shows", whose
keys are key names, `typed text` and N×Key, and whose screen column holds
the texts in double quotes that must then be on the screen. The editor
must have ended with status 0 before the next transcript.

Every code line that runs a converter, or any program of the suite with an
option, must be such a transcript, so that none goes unchecked.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from collections import namedtuple

import suite

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import tmuxlib  # noqa: E402

CONVERTERS = ("dpw", "dpx")
KEY_TABLE_HEADER = ["step", "keys", "then the screen shows"]
KEY_NAMES = {"Enter": "Enter", "Down": "Down", "Up": "Up", "Home": "Home", "End": "End", "Tab": "Tab",
             "Esc": "Escape"}

Command = namedtuple("Command", "line expected")
Transcript = namedtuple("Transcript", "commands where")
KeyRow = namedtuple("KeyRow", "keys texts where")
Section = namedtuple("Section", "title parts")
CodeBlock = namedtuple("CodeBlock", "lines where")
Table = namedtuple("Table", "rows line")


def read_readme():
    with open(suite.source("README.md"), encoding="utf-8") as f:
        return f.read().split("\n")


def code_blocks_and_tables(lines):
    """The README as sections of code blocks (4-space indented, after a blank
    line) and tables, in order."""
    sections = [Section("(top)", [])]
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("#"):
            sections.append(Section(line.lstrip("# "), []))
            i += 1
        elif line.startswith("    ") and (i == 0 or lines[i - 1].strip() == ""):
            start = i
            block = []
            while i < len(lines) and (lines[i].startswith("    ") or
                                      (lines[i].strip() == "" and i + 1 < len(lines) and
                                       lines[i + 1].startswith("    "))):
                block.append(lines[i][4:])
                i += 1
            sections[-1].parts.append(CodeBlock(block, "README.md:%d" % (start + 1)))
        elif line.startswith("|"):
            start = i
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append([cell.strip() for cell in lines[i].strip().strip("|").split("|")])
                i += 1
            sections[-1].parts.append(Table(rows, start + 1))
        else:
            i += 1
    return sections


def transcript(block):
    """The commands of a code block in transcript form, or None."""
    if not block.lines or not block.lines[0].startswith("$ "):
        return None
    commands = []
    for line in block.lines:
        if line.startswith("$ "):
            commands.append(Command(line[2:], []))
        else:
            commands[-1].expected.append(line)
    return Transcript(commands, block.where)


def keys_of(cell, where):
    """tmux send-keys calls for a keys cell: ("key", name) or ("text", text)."""
    keys = []
    for match in re.finditer(r"`([^`]*)`|(\d+)×(\w+)|(\S+)", cell):
        text, count, repeated, word = match.groups()
        if text is not None:
            keys.append(("text", text))
            continue
        name = repeated or word
        if name not in KEY_NAMES:
            raise AssertionError("%s: %r is not a key of the key tables" % (where, name))
        keys += [("key", KEY_NAMES[name])] * int(count or 1)
    return keys


def key_rows(table):
    """The rows of a key table, or None for any other table."""
    if [cell.lower() for cell in table.rows[0]] != KEY_TABLE_HEADER:
        return None
    result = []
    for offset, row in enumerate(table.rows[2:], start=2):
        where = "README.md:%d" % (table.line + offset)
        result.append(KeyRow(keys_of(row[1], where), re.findall(r'"([^"]*)"', row[2]), where))
    return result


def sections():
    """(title, [Transcript or [KeyRow]]) for every section with something to run."""
    found = []
    for section in code_blocks_and_tables(read_readme()):
        parts = []
        for part in section.parts:
            if isinstance(part, CodeBlock):
                t = transcript(part)
                if t:
                    parts.append(t)
            else:
                rows = key_rows(part)
                if rows is not None:
                    parts.append(rows)
        if parts:
            found.append(Section(section.title, parts))
    return found


def runs_a_checked_program(line):
    """Whether a code line runs a converter, or a program of the suite with an option."""
    words = line.split()
    if not words:
        return False
    program = os.path.basename(words[0])
    return program in CONVERTERS or (program in suite.ALL_PROGRAMS and any(w.startswith("-") for w in words[1:]))


def lines_of(text):
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and lines[-1] == "":
        lines.pop()
    return lines


class Readme(unittest.TestCase):
    def environment(self, home):
        return {"PATH": os.path.abspath(suite.options.bin_dir) + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                "HOME": home, "LC_ALL": "C.UTF-8"}

    def run_transcript(self, t, folder, home):
        """Runs the transcript's commands in one shell; returns the folder it ends in."""
        script = ["exec 2>&1", "cd '%s'" % folder]
        for number, command in enumerate(t.commands):
            script += ["printf '\\n@@command %d@@\\n'" % number, command.line]
        script.append("printf '\\n@@folder@@%s' \"$PWD\"")
        result = subprocess.run(["bash", "-c", "\n".join(script)], env=self.environment(home),
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        output, _, end = result.stdout.rpartition("\n@@folder@@")
        printed = re.split(r"\n@@command \d+@@\n", output)
        self.assertEqual(printed[0], "", t.where)
        for command, actual in zip(t.commands, printed[1:]):
            expected = lines_of("\n".join(command.expected))
            actual = lines_of(actual)
            if expected and expected[-1] == "...":
                expected = expected[:-1]
                actual = actual[:len(expected)]
            self.assertEqual(actual, expected, "%s: $ %s" % (t.where, command.line))
        return end

    def drive(self, session, rows):
        for row in rows:
            for kind, value in row.keys:
                if kind == "text":
                    session.send_text(value)
                else:
                    session.send_keys(value)
            for text in row.texts:
                session.wait_for(text, what="%r after the keys of %s" % (text, row.where))

    def test_every_transcript_prints_what_the_readme_shows(self):
        found = sections()
        commands = [c.line for _, parts in found for p in parts if isinstance(p, Transcript) for c in p.commands]
        for wanted in [{"dpw"}, {"dpx"}, {"-h", "--help"}]:
            self.assertTrue(any(wanted & set(c.split()) for c in commands), "no transcript runs %s" % wanted)
        for title, parts in found:
            with self.subTest(section=title):
                scratch = tempfile.mkdtemp(prefix="readme-")
                self.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
                folder = os.path.join(scratch, "folder")
                os.mkdir(folder)
                session = None
                for part in parts:
                    if isinstance(part, Transcript):
                        if session:
                            self.assertEqual(session.wait_exit(), 0, part.where)
                            session = None
                        editor = part.commands[-1].line.strip()
                        if editor in suite.EDITORS:
                            self.assertEqual(part.commands[-1].expected, [], part.where)
                            part = Transcript(part.commands[:-1], part.where)
                        else:
                            editor = None
                        folder = self.run_transcript(part, folder, scratch)
                        if editor:
                            session = tmuxlib.Session([suite.binary(editor)], cwd=folder,
                                                      env={"HOME": scratch})
                            self.addCleanup(session.close)
                            # Keys go in once the first screen stands, as a person's would.
                            session.wait_for(lambda s: s.text().strip(), what="the first screen of " + editor)
                    else:
                        self.assertIsNotNone(session, "%s: a key table with no editor started" % part[0].where)
                        self.drive(session, part)
                if session:
                    self.assertEqual(session.wait_exit(), 0, title)

    def test_every_command_of_the_suite_in_a_code_block_is_a_transcript(self):
        for section in code_blocks_and_tables(read_readme()):
            for part in section.parts:
                if isinstance(part, CodeBlock) and not transcript(part):
                    for line in part.lines:
                        self.assertFalse(runs_a_checked_program(line), "%s: %s" % (part.where, line))


if __name__ == "__main__":
    suite.main()
