"""make install, as a user runs it on a machine with only a compiler, CMake
and make: a release build of its own, which builds the programs alone,
installed into a temporary prefix, holds the programs, their man pages and
the documents, and no installed program carries a sanitizer runtime. The
staged install of a package (DESTDIR) puts the same files under the stage."""

import os
import shutil
import subprocess
import tempfile
import unittest

import suite

DOCS = ["share/doc/fidosuite/README.md", "share/doc/fidosuite/CHANGELOG.md", "share/doc/fidosuite/keys.md"]

# What a machine with a compiler, CMake and make has: the shell and the few
# utilities scripts/install-deps uses, and the compiler's binutils. Ninja,
# python3, tmux, clang (unless it is the compiler) and groff stay out of
# sight, so the build shows it needs none of them.
TOOLS = ["sh", "bash", "env", "dirname", "make", "cmake", "as", "ld", "ar", "ranlib", "nm", "objcopy", "objdump",
         "readelf", "strip"]

SANITIZER_LIBRARIES = ("libasan", "libubsan", "libtsan", "liblsan", "libclang_rt")
SANITIZER_SYMBOLS = ("__asan_", "__ubsan_", "__lsan_", "__tsan_", "__sanitizer_")


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)


def readelf(*arguments):
    return subprocess.run(["readelf", "-W"] + list(arguments), capture_output=True, text=True, check=True).stdout


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="install-test-")
        cls.prefix = os.path.join(cls.scratch, "prefix")
        # Kept between runs, so that only the first run builds everything;
        # the build remembers where its tools were, so they stay there too.
        cls.build = os.path.join(suite.options.work_dir, "install-check")
        tools = os.path.join(suite.options.work_dir, "install-check-tools")
        shutil.rmtree(tools, ignore_errors=True)
        os.mkdir(tools)
        for tool in TOOLS + [os.path.basename(suite.options.cxx)]:
            path = shutil.which(tool)
            if path:
                os.symlink(path, os.path.join(tools, tool))
        env = {"PATH": tools, "HOME": cls.scratch, "LC_ALL": "C"}
        # Emptied, so that it holds what this build links and nothing older.
        bin_folder = os.path.join(cls.build, "bin")
        os.makedirs(bin_folder, exist_ok=True)
        for name in os.listdir(bin_folder):
            os.unlink(os.path.join(bin_folder, name))
        cls.make = subprocess.run(
            ["make", "-C", suite.options.source_dir, "install", "PREFIX=" + cls.prefix, "RELEASE_BUILD=" + cls.build,
             "JOBS=2", "CMAKE_FLAGS=-DCMAKE_CXX_COMPILER=" + suite.options.cxx],
            env=env, capture_output=True, text=True, timeout=1100)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def expected_files(self):
        programs = suite.programs()
        return sorted(["bin/" + p for p in programs] + ["share/man/man1/%s.1" % p for p in programs] + DOCS)

    def assert_installed(self):
        self.assertEqual(self.make.returncode, 0, self.make.stdout[-3000:] + self.make.stderr[-3000:])

    def test_make_install_needs_only_a_compiler_cmake_and_make(self):
        self.assert_installed()
        with open(os.path.join(self.build, "CMakeCache.txt")) as f:
            cache = f.read()
        self.assertIn("CMAKE_GENERATOR:INTERNAL=Unix Makefiles\n", cache)
        self.assertIn("CMAKE_BUILD_TYPE:STRING=Release\n", cache)
        self.assertIn("SUITE_SANITIZE:BOOL=OFF\n", cache)
        # The programs alone: the bench programs are not built.
        self.assertEqual(sorted(os.listdir(os.path.join(self.build, "bin"))), sorted(suite.programs()))

    def test_the_prefix_holds_the_programs_their_pages_and_the_documents(self):
        self.assert_installed()
        self.assertEqual(files_under(self.prefix), self.expected_files())
        for program in suite.programs():
            with self.subTest(program=program):
                self.assertTrue(os.access(os.path.join(self.prefix, "bin", program), os.X_OK))
                with open(os.path.join(self.prefix, "share/man/man1", program + ".1"), "rb") as installed, \
                        open(suite.source("man", program + ".1"), "rb") as kept:
                    self.assertEqual(installed.read(), kept.read())
        with open(os.path.join(self.prefix, "share/doc/fidosuite/keys.md"), encoding="utf-8") as f:
            keys = f.read()
        with open(suite.source("README.md"), encoding="utf-8") as f:
            readme = f.read()
        self.assertTrue(keys.startswith("## Keys\n"), keys[:100])
        self.assertIn("\n| key | sent by |", keys)
        self.assertNotIn("\n## ", keys)
        self.assertIn(keys.rstrip("\n"), readme)

    def test_installed_programs_link_no_sanitizer_runtime_and_run(self):
        self.assert_installed()
        for program in suite.programs():
            with self.subTest(program=program):
                path = os.path.join(self.prefix, "bin", program)
                needed = [line for line in readelf("-d", path).splitlines() if "(NEEDED)" in line]
                self.assertTrue(needed)
                self.assertEqual([line for line in needed if any(lib in line for lib in SANITIZER_LIBRARIES)], [])
                symbols = readelf("-s", path)
                self.assertEqual([name for name in SANITIZER_SYMBOLS if name in symbols], [])
                version = subprocess.run([path, "--version"], capture_output=True, text=True, timeout=30)
                self.assertEqual((version.returncode, version.stdout),
                                 (0, "%s (fidosuite) %s\n" % (program, suite.options.version)))

    def test_a_staged_install_puts_the_same_files_under_the_stage(self):
        self.assert_installed()
        stage = os.path.join(self.scratch, "stage")
        result = subprocess.run(["cmake", "--install", self.build, "--prefix", "/usr"],
                                env=dict(os.environ, DESTDIR=stage), capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(files_under(os.path.join(stage, "usr")), self.expected_files())


if __name__ == "__main__":
    suite.main()
