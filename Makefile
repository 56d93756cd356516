# The two commands that matter: `make run` and `make test`. Everything else is a step of those.
SHELL := /bin/bash
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build deps run test test-only bench fuzz clean configure asan

all: build

deps:
	@bash tools/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/Quarn $(ARGS)

# GUI-free libraries and tests only, under AddressSanitizer and UndefinedBehaviorSanitizer.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQUARN_SANITIZE=ON

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-only:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

test: build asan test-only

bench: build
	@bash tools/deps.sh bench
	cmake --build $(BUILD) -j $(JOBS) --target quarn_bench
	@for b in $(BUILD)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" || exit 1; done
	python3 bench/editor_vs_scite.py --quarn $(BUILD)/app/Quarn

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 6
# Each target runs FUZZ_SECONDS, FUZZ_JOBS at a time (tests/fuzz/run_fuzz.sh): new
# inputs go to build-fuzz/corpus/<name>, the seeds in tests/fuzz/corpus/<name> and
# the findings in tests/fuzz/regression/<name> are only read; crashes land in
# build-fuzz/artifacts/. A finding, once mended, is kept in tests/fuzz/regression/
# <name>, which `make test` replays.
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) tests/fuzz/run_fuzz.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
