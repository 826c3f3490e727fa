# The two entry points: `make run` builds and starts the program, `make test`
# builds and passes every test. Both install the Debian packages they need
# when any is missing. `make deb` builds the Debian package.

SHELL := /bin/bash
BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
# librsvg2-bin renders the icon, help2man writes the man pages.
PACKAGES := cmake make g++ qt6-base-dev fonts-liberation fonts-dejavu-core librsvg2-bin help2man
# The install tests build the package (dpkg-dev, file), check the launcher
# entry and the metainfo (desktop-file-utils, appstream) and the man pages
# (man-db).
DEB_PACKAGES := $(PACKAGES) dpkg-dev file
TEST_PACKAGES := $(DEB_PACKAGES) clang-14 libclang-rt-14-dev desktop-file-utils appstream man-db \
  qt6-base-private-dev
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev libx11-dev xvfb xdotool hyperfine time
BENCH_BUILD := build-bench
DEB_BUILD := build-deb

.PHONY: run test build deps test-deps bench-deps bench fuzz deb deb-deps clean

# Only the two programs: the tests are built by `make test`.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target tarnwick tarnwick-calc
	cd $(BUILD)/bin && ./tarnwick

test: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON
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

deb-deps:
	@tools/ensure-packages.sh $(DEB_PACKAGES)

# The Debian package, $(DEB_BUILD)/tarnwick_<version>_<arch>.deb: a release
# build of the programs alone, installed under /usr. Install it with
# apt-get install ./$(DEB_BUILD)/tarnwick_*.deb
deb: deb-deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz
