# Entry points of the suite. `make run` builds the programs and starts
# marlinex in a folder of its own; `make test` builds everything with
# sanitizers and runs every test; `make install` installs the programs.
# Each kind of build has a folder of its own, so none undoes another.

# ---- Settings ---------------------------------------------------------------
# make, make run, make install: optimised, no sanitizers, no tests
RELEASE_BUILD ?= build-release
# make test: sanitizers, warnings as errors, every test
TEST_BUILD ?= build
CLANG_BUILD ?= build-clang
PREFIX ?= /usr/local
DESTDIR ?=
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

# Ninja when it is there, else make; a build folder keeps the generator it
# was made with.
generator = $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)
configure = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(generator)") $(2) $(CMAKE_FLAGS)

RELEASE_OPTIONS = -DCMAKE_BUILD_TYPE=Release -DSUITE_SANITIZE=OFF -DSUITE_WERROR=OFF -DSUITE_TESTS=OFF
TEST_OPTIONS = -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON -DSUITE_WERROR=ON -DSUITE_TESTS=ON
# Not part of a build's `all`: `make bench` builds them, and the test and
# clang builds do too, so that they keep building without warnings.
BENCH_PROGRAMS = render_bench converter_bench

.PHONY: all release run install test clang lint bench fuzz clean deps-build deps-test

all: release

# ---- What the machine needs (scripts/install-deps, scripts/packages/) -------
deps-build:
	scripts/install-deps build

deps-test:
	scripts/install-deps test

# ---- Release build: make, make run, make install ----------------------------
release: deps-build
	$(call configure,$(RELEASE_BUILD),$(RELEASE_OPTIONS))
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

run: release
	mkdir -p run
	cd run && "$(abspath $(RELEASE_BUILD))/bin/marlinex"

# A built tree is only brought up to date, not configured anew, so that
# `sudo make install` after `make` leaves the build folder as it was.
install:
	$(if $(wildcard $(RELEASE_BUILD)/CMakeCache.txt),,$(MAKE) release)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

# ---- Test build: make test ----------------------------------------------------
test: deps-test
	$(call configure,$(TEST_BUILD),$(TEST_OPTIONS))
	cmake --build $(TEST_BUILD) -j $(JOBS) --target all $(BENCH_PROGRAMS)
	ctest --test-dir $(TEST_BUILD) --output-on-failure -j $(JOBS)

# ---- Other builds -------------------------------------------------------------
clang: deps-test
	$(call configure,$(CLANG_BUILD),-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DSUITE_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target all $(BENCH_PROGRAMS)

# Every source as .clang-format lays it out, and clean by .clang-tidy (on
# the clang build's compile commands, JOBS files at a time). The fuzz
# targets are left out: they build only with libFuzzer.
SOURCES = $(shell git ls-files '*.cpp' '*.h')
lint: clang
	clang-format --dry-run -Werror $(SOURCES)
	git ls-files '*.cpp' ':!fuzz/' | xargs -P $(JOBS) -n 4 clang-tidy -p $(CLANG_BUILD) --quiet

bench: deps-build
	$(call configure,build-bench,-DCMAKE_BUILD_TYPE=Release -DSUITE_TESTS=OFF)
	cmake --build build-bench -j $(JOBS) --target $(BENCH_PROGRAMS)
	./build-bench/bin/render_bench
	./build-bench/bin/converter_bench

# Every fuzz target of fuzz/ for FUZZ_SECONDS each (clang, libFuzzer, sanitizers).
fuzz: deps-test
	$(call configure,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSUITE_FUZZ=ON -DSUITE_TESTS=OFF)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(RELEASE_BUILD) $(TEST_BUILD) $(CLANG_BUILD) build-bench build-fuzz
