# The two entry points: `make run` builds and starts the program, `make test`
# builds (warnings are errors) and passes every test. Both install the Debian
# packages they need when any is missing.

SHELL := /bin/bash
BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
PACKAGES := cmake make g++ qt6-base-dev fonts-liberation fonts-dejavu-core
TEST_PACKAGES := $(PACKAGES) clang-14 libclang-rt-14-dev
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev libx11-dev xvfb xdotool hyperfine time
BENCH_BUILD := build-bench

.PHONY: run test build deps test-deps bench-deps bench fuzz clean

# Only the two programs: the tests are built by `make test`.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target tarnwick tarnwick-calc
	cd $(BUILD)/bin && ./tarnwick

test: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) fuzz/run-fuzzers.sh 10

# Every fuzz target for 60 s, one after another (build-fuzz/, clang).
fuzz: test-deps
	JOBS=$(JOBS) fuzz/run-fuzzers.sh 60

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/ensure-packages.sh $(PACKAGES)

test-deps:
	@tools/ensure-packages.sh $(TEST_PACKAGES)

bench-deps:
	@tools/ensure-packages.sh $(BENCH_PACKAGES)

# Figures for docs/PERFORMANCE.md; a build of its own, so that `make test`
# never builds or runs a benchmark.
bench: bench-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_TESTS=OFF \
	  -DTARNWICK_BUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bin/tarnwick-bench-core --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	benchmarks/startup.sh $(BENCH_BUILD)
	benchmarks/batch.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) build-fuzz
