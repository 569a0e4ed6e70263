# make        install missing Debian packages, then build what a user runs (programs and
#             libraries, optimised, no tests, no sanitizers) into build/
# make test   build the test build (Debug, AddressSanitizer + UBSan, tests) into build-test/,
#             run every test with ctest, then a short run of each fuzz target
# make run    start the main program with ARGS (from build/)
# make bench  build the benchmarks optimised (build-release/) and run each of them, on a private
#             virtual X server with a window manager (scripts/run-under-openbox), as users run the GUI
# make screenshots  a PNG of every widget and dialog into build/screenshots/ (own X server)
# make compile-alone  compile every source of the test build on its own, syntax only (a source
#             that builds only beside the others of its unity batch fails it), except those
#             tests/build/compile-alone.sums knows from the same text, and record what passed there
# make werror  build what `make` builds and the benchmarks, optimised, with every warning an
#             error (build-werror/)
# make package  the Debian package of what `make werror` builds (cpack), checked by lintian
#             (installed by this step): no error, no warning
# make coverage  build the tests with coverage counters (build-coverage/, no sanitizers), run
#             them and write what they reach, per file, lines and branches, into
#             build-coverage/coverage/ (a report, no threshold)
BUILD      ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-release
COVERAGE_BUILD ?= build-coverage
WERROR_BUILD ?= build-werror
JOBS       ?= $(shell nproc)
ARGS       ?=

# ccache is used when it is installed.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps configure build configure-test build-test test compile-alone werror package fuzz run bench clean screenshots coverage
all: build

deps:
	@scripts/install-packages

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDOR_SANITIZE=OFF -DBUILD_TESTING=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure-test: deps
	@grep -qs '^BUILD_TESTING:BOOL=ON' $(TEST_BUILD)/CMakeCache.txt || cmake -S . -B $(TEST_BUILD) -G Ninja $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=Debug -DBRINDOR_SANITIZE=ON -DBUILD_TESTING=ON -DBRINDOR_UNITY=ON

build-test: configure-test
	cmake --build $(TEST_BUILD) -j $(JOBS)

# One test per processor: GUI tests run more at once than that miss their windows under the
# load (a click's window not yet where the toolkit put it).
# A fresh build starts from the kept test times (tests/build/ctest-costs.txt), so that ctest starts
# the longest tests first instead of finding one of them at the end of the run.
test: build-test
	@test -f $(TEST_BUILD)/Testing/Temporary/CTestCostData.txt || \
	  install -D -m 644 tests/build/ctest-costs.txt $(TEST_BUILD)/Testing/Temporary/CTestCostData.txt
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@scripts/run-fuzz

# Compiles every source of the test build on its own, syntax only (scripts/check-compile-alone),
# but for those whose key the sums hold, and records the keys of all that pass, so that the test
# run compiles only sources changed since. Without the sums file every source is compiled.
compile-alone: build-test
	scripts/check-compile-alone $(TEST_BUILD) --jobs $(JOBS) --verified tests/build/compile-alone.sums \
	  --record tests/build/compile-alone.sums

# What `make` builds and the benchmarks, optimised, with every warning an error, in its own
# folder: in unity batches and without debug information (which changes no warning), so that CI
# pays for it little.
werror: deps
	@grep -qs '^BRINDOR_BENCH:BOOL=ON' $(WERROR_BUILD)/CMakeCache.txt || cmake -S . -B $(WERROR_BUILD) -G Ninja $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DBRINDOR_SANITIZE=OFF -DBUILD_TESTING=OFF \
	  -DBRINDOR_WERROR=ON -DBRINDOR_UNITY=ON -DBRINDOR_BENCH=ON
	cmake --build $(WERROR_BUILD) -j $(JOBS)

# The package is made from the werror build (optimised, no debug information), so that CI
# builds what users run once.
package: werror
	@scripts/install-packages scripts/debian-packages-package
	scripts/check-package $(WERROR_BUILD)

fuzz: deps
	@scripts/run-fuzz

run: build
	@if [ -x $(BUILD)/bin/brindor ]; then $(BUILD)/bin/brindor $(ARGS); \
	 else $(BUILD)/bin/brindor-cli $(ARGS); fi

bench: deps
	@test -f $(BENCH_BUILD)/build.ninja || cmake -S . -B $(BENCH_BUILD) -G Ninja $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=Release -DBRINDOR_SANITIZE=OFF -DBUILD_TESTING=OFF -DBRINDOR_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/run-under-openbox scripts/run-bench $(BENCH_BUILD)/bin

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(COVERAGE_BUILD) $(WERROR_BUILD) build-fuzz

# The gallery is built with the tests; it starts a private virtual X server when DISPLAY is not set.
screenshots: configure-test
	cmake --build $(TEST_BUILD) -j $(JOBS) --target gallery brindor-shots setup-screens
	@mkdir -p $(BUILD)/screenshots
	$(TEST_BUILD)/bin/gallery --screenshots $(BUILD)/screenshots
	$(TEST_BUILD)/bin/brindor-shots --screenshots $(BUILD)/screenshots
	$(TEST_BUILD)/bin/setup-screens --screenshots $(BUILD)/screenshots

# The report is written even when a test fails; the target fails then too.
coverage: deps
	@test -f $(COVERAGE_BUILD)/build.ninja || cmake -S . -B $(COVERAGE_BUILD) -G Ninja $(LAUNCHER) \
	  -DCMAKE_BUILD_TYPE=Debug -DBRINDOR_SANITIZE=OFF -DBUILD_TESTING=ON -DBRINDOR_COVERAGE=ON -DBRINDOR_UNITY=ON
	cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	find $(COVERAGE_BUILD) -name '*.gcda' -delete
	cd $(COVERAGE_BUILD) && ctest -j $(JOBS) --timeout 600; status=$$?; \
	  cd $(CURDIR) && JOBS=$(JOBS) scripts/coverage-report $(COVERAGE_BUILD) && exit $$status
