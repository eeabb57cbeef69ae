# Top-level entry points. Every target installs what is missing first
# (scripts/install-deps; fuzz and bench with --all), then configures and
# builds with CMake.
JOBS ?= $(shell nproc)
BUILD ?= build
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: all deps deps-all deps-package build test demo install deb web test-web test-page web-serve test-sanitize fuzz bench coverage clean

all: build

deps:
	@scripts/install-deps

# Fuzzing and the benchmarks need the optional packages too.
deps-all:
	@scripts/install-deps --all

# The Debian package's tools as well.
deps-package:
	@scripts/install-deps --package

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	@scripts/run-demo $(BUILD)

# The browser build in $(BUILD)/web (web/README.md): the page and the wasm
# runner, from the same layers with emscripten. The native build first: its
# make-demo makes the page's demo folder, and the checks compare against it.
web: build
	@scripts/build-web $(BUILD) $(JOBS)

# The web build's checks, which CI runs beside make test: the wasm runner
# against the native cont-replay on every test that drives it.
test-web: web
	scripts/web-parity $(BUILD) $(JOBS)

# The page in headless Chromium (tests/web/), which CI runs beside make test.
test-page: web
	@scripts/test-page $(BUILD)

# The page served on localhost; the address is printed. PORT=N for another.
web-serve: web
	@scripts/web-serve $(BUILD) $(PORT)

# The programs, manual pages, completion, demo, menu entry and icons under
# PREFIX (staged under DESTDIR when given).
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The Debian package, checked by lintian, into $(BUILD)/deb.
deb: deps-package
	scripts/build-deb $(BUILD) $(JOBS)

# The whole suite once more with AddressSanitizer and UBSan.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCONT_SANITIZE=ON -DCONT_FRONTEND=OFF >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS from its seed corpus.
fuzz: deps-all
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCONT_FUZZ=ON \
	  -DCONT_SANITIZE=ON -DCONT_FRONTEND=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# Line and branch coverage of the layers and the machine by the suite, and
# of each loader by its fuzz corpus (unoptimised, so lines map to code).
coverage: deps-all
	cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DCONT_COVERAGE=ON >/dev/null
	cmake --build build-coverage -j $(JOBS)
	scripts/coverage build-coverage $(JOBS)

# The web build's runner is measured beside the native program.
bench: deps-all web
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCONT_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	CONT_REPLAY_WASM=$(abspath $(BUILD))/web/cont-replay-wasm scripts/run-bench build-bench

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-bench build-coverage
