# make        install missing Debian packages, configure and build (build/)
# make test   build, run every test with ctest, then a short run of each fuzz target
# make run    start the main program with ARGS
# make bench  build the benchmarks optimised (build-release/) and run them
# make screenshots  a PNG of every widget and dialog into build/screenshots/ (own X server)
BUILD ?= build
JOBS  ?= $(shell nproc)
ARGS  ?=

.PHONY: all deps configure build test fuzz run bench clean screenshots
all: build

deps:
	@scripts/install-packages

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@scripts/run-fuzz

fuzz: deps
	@scripts/run-fuzz

run: build
	@if [ -x $(BUILD)/bin/brindor ]; then $(BUILD)/bin/brindor $(ARGS); \
	 else $(BUILD)/bin/brindor-cli $(ARGS); fi

bench: deps
	@test -f build-release/build.ninja || cmake -S . -B build-release -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DBRINDOR_SANITIZE=OFF -DBRINDOR_TESTS=OFF -DBRINDOR_BENCH=ON
	cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

clean:
	rm -rf $(BUILD) build-release build-fuzz

# The gallery starts a private virtual X server when DISPLAY is not set.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target gallery
	@mkdir -p $(BUILD)/screenshots
	$(BUILD)/bin/gallery --screenshots $(BUILD)/screenshots
