"""The man pages: plain roff in man/, one for each program, that groff
renders without a single warning, carrying the suite's version and the
sections a reader looks for."""

import re
import subprocess
import unittest

import suite

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "FILE NAMES AND LINE ENDS", "EXIT STATUS",
            "EXAMPLES", "SEE ALSO"]
EDITOR_SECTIONS = ["KEYS", "WHAT A SAVE KEEPS", "ENVIRONMENT"]


def page(program):
    with open(suite.source("man", program + ".1"), encoding="utf-8") as f:
        return f.read()


class ManPages(unittest.TestCase):
    def test_each_page_renders_without_warnings(self):
        for program in suite.ALL_PROGRAMS:
            with self.subTest(program=program):
                result = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", suite.source("man", program + ".1")],
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_each_page_names_its_program_and_the_suite_version(self):
        for program in suite.ALL_PROGRAMS:
            with self.subTest(program=program):
                text = page(program)
                title = text.splitlines()[0]
                self.assertRegex(title, r'^\.TH %s 1 \d{4}-\d\d-\d\d "fidosuite %s" ' %
                                 (program.upper(), re.escape(suite.options.version)))
                self.assertRegex(text, r"\n\.SH NAME\n%s \\- " % program)

    def test_each_page_has_the_sections_a_reader_looks_for(self):
        for program in suite.ALL_PROGRAMS:
            with self.subTest(program=program):
                headings = [h.strip('"') for h in re.findall(r"^\.SH (.*)$", page(program), re.MULTILINE)]
                wanted = SECTIONS + (EDITOR_SECTIONS if program in suite.EDITORS else [])
                self.assertEqual(sorted(set(wanted) - set(headings)), [])


if __name__ == "__main__":
    suite.main()
