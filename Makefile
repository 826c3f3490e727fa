# SPDX-License-Identifier: GPL-3.0-or-later
# The two entry points: `make run` builds and starts the program, `make test`
# checks the formatting, then builds (warnings are errors) and passes every
# test. Both install the Debian packages they need when any is missing.
# `make deb` builds the Debian package; `make format` fixes the formatting,
# `make tidy` runs clang-tidy over src/.

SHELL := /bin/bash
BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc 2>/dev/null || echo 2)
# librsvg2-bin renders the icon, help2man writes the man pages, qt6-charts-dev
# draws the sell-price explorer (its CMake files need those of
# libqt6opengl6-dev, which Debian 12 does not install with it),
# libqt6sql6-sqlite is Qt SQL's SQLite driver, which keeps the ledger.
PACKAGES := cmake make g++ qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite \
  fonts-liberation fonts-dejavu-core librsvg2-bin help2man
# The install tests build the package (dpkg-dev, file), check the launcher
# entry and the metainfo (desktop-file-utils, appstream), the man pages
# (man-db) and the whole package (lintian).
DEB_PACKAGES := $(PACKAGES) dpkg-dev file
TEST_PACKAGES := $(DEB_PACKAGES) clang-14 libclang-rt-14-dev clang-format-14 desktop-file-utils \
  appstream man-db lintian qt6-base-private-dev
FORMAT_PACKAGES := git clang-format-14
TIDY_PACKAGES := $(PACKAGES) git clang-tidy-14
CLANG_FORMAT := clang-format-14
CLANG_TIDY := clang-tidy-14
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev libx11-dev xvfb xdotool hyperfine time
BENCH_BUILD := build-bench
DEB_BUILD := build-deb

.PHONY: run test build deps test-deps bench-deps bench fuzz deb deb-deps clean format \
  format-check tidy format-deps tidy-deps

# Only the two programs: the tests are built by `make test`.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target tarnwick tarnwick-calc
	cd $(BUILD)/bin && ./tarnwick

# The format check comes first: it takes a second, the builds minutes.
test: test-deps format-check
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

# Every tracked C++ file against .clang-format: a difference fails.
format-check: format-deps
	@set -o pipefail; git ls-files -z -- '*.cpp' '*.h' \
	  | xargs -0 -r $(CLANG_FORMAT) --dry-run --Werror
	@echo "format-check: every tracked C++ file is formatted"

format: format-deps
	@set -o pipefail; git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r $(CLANG_FORMAT) -i

# The checks of .clang-tidy over the program's sources (their headers
# included) with the compile commands of $(BUILD); a finding fails.
tidy: tidy-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@set -o pipefail; git ls-files -z -- 'src/*.cpp' \
	  | xargs -0 -r -n 1 -P $(JOBS) $(CLANG_TIDY) -p $(BUILD) --quiet \
	  2> >(grep -v ' warnings\? generated\.$$' >&2)
	@echo "tidy: no findings"

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/ensure-packages.sh $(PACKAGES)

test-deps:
	@tools/ensure-packages.sh $(TEST_PACKAGES)

format-deps:
	@tools/ensure-packages.sh $(FORMAT_PACKAGES)

tidy-deps:
	@tools/ensure-packages.sh $(TIDY_PACKAGES)

bench-deps:
	@tools/ensure-packages.sh $(BENCH_PACKAGES)

deb-deps:
	@tools/ensure-packages.sh $(DEB_PACKAGES)

# The Debian package, $(DEB_BUILD)/tarnwick_<version>_<arch>.deb: the
# programs alone, built with Debian's flags as a package build of the
# archive is (dpkg-buildflags with every hardening feature: -O2,
# _FORTIFY_SOURCE, -fstack-protector-strong, relro and bindnow; build type
# None, so that nothing overrides them), installed under /usr. Install it
# with apt-get install ./$(DEB_BUILD)/tarnwick_*.deb. DEB_WERROR=ON makes
# a warning under those flags an error.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
DEB_WERROR ?= OFF
deb: deb-deps
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=None -DTARNWICK_BUILD_TESTS=OFF \
	  -DTARNWICK_WERROR=$(DEB_WERROR) -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_BUILDFLAGS) CPPFLAGS) $$($(DEB_BUILDFLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)"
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
	$(BENCH_BUILD)/bin/tarnwick-bench-explorer --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(BENCH_BUILD)/bin/tarnwick-bench-ledger --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	$(BENCH_BUILD)/bin/tarnwick-bench-holdings --benchmark_repetitions=9 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	benchmarks/startup.sh $(BENCH_BUILD)
	benchmarks/batch.sh $(BENCH_BUILD)
	benchmarks/ledger.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz
