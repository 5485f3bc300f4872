"""What the packaging tests know of the build, from their command line.

A test script calls suite.main(), which takes the build's facts off the
command line (see CMakeLists.txt) and runs unittest.
"""

import argparse
import os
import sys
import unittest

# Every program of the suite, each with its man page.
ALL_PROGRAMS = ("marlinex", "tagsmith", "dpw", "dpx")
EDITORS = ("marlinex", "tagsmith")

options = None


def main():
    global options
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--programs", required=True, help="the built programs, comma-separated")
    parser.add_argument("--cxx", required=True, help="the C++ compiler of the build")
    options, rest = parser.parse_known_args()
    options.programs = options.programs.split(",")
    unittest.main(argv=[sys.argv[0]] + rest)


def programs():
    """The programs the build makes and installs."""
    return options.programs


def binary(name):
    return os.path.join(options.bin_dir, name)


def source(*parts):
    return os.path.join(options.source_dir, *parts)
