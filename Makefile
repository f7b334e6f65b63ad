# Wrappers around the CMake presets. Each target first checks the packages it needs
# (scripts/install-deps; SKIP_DEPS=1 skips that). CMake configures once; after that the build tool
# re-runs the configure step itself when a CMakeLists.txt changes, so a build with nothing to do
# does nothing.
JOBS ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS) --timeout 600
# True when build/ was configured with the tests (GoogleTest was there at the time).
TESTS_CONFIGURED = grep -q '^TF_TESTS_ACTIVE:INTERNAL=ON' build/CMakeCache.txt 2>/dev/null
# A folder made by another generator or from another checkout is configured afresh.
CONFIGURE = if ! grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja' $(1)/CMakeCache.txt || \
	! grep -qs '^CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)$$' $(1)/CMakeCache.txt; then \
	cmake --preset $(2) --fresh >/dev/null; fi

.PHONY: all deps deps-test configure build game play test bench fuzz soak format clean

all: build

deps:
	@scripts/install-deps game

deps-test:
	@scripts/install-deps test

configure:
	@$(call CONFIGURE,build,release)

# The game only: what `make play` needs.
game: deps configure
	@cmake --build --preset release -j $(JOBS) --target tuskfallow

# Starts the game in a window; without a display it plays a short headless demo instead.
play: game
	@scripts/play

# Everything: the game, tests and benchmarks.
build: deps-test configure
	@$(TESTS_CONFIGURED) || cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: build
	@cd build && ctest $(CTEST_FLAGS)
ifeq ($(CI),true)
	@$(call CONFIGURE,build-asan,asan-ubsan)
	@cmake --build --preset asan-ubsan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest $(CTEST_FLAGS)
endif

# QUICK=1: a short run of every benchmark (under a minute).
bench: build
	@QUICK=$(QUICK) scripts/run-benchmarks build

# The fuzz targets (clang, build-fuzz/), each run SECONDS seconds from its seeds in fuzz/corpus/.
SECONDS ?= 60
fuzz: deps-test
	@$(call CONFIGURE,build-fuzz,fuzz)
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	@fuzz/run $(SECONDS)

# One process in which the bot plays the campaign again and again under the sanitizer build for
# about HOURS of game time (default 2); memory after each campaign. Not part of CI.
HOURS ?= 2
soak: deps-test
	@$(call CONFIGURE,build-asan,asan-ubsan)
	@cmake --build --preset asan-ubsan -j $(JOBS) --target tuskfallow
	@SOAK_HOURS=$(HOURS) scripts/soak build-asan

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build build-debug build-asan build-fuzz
