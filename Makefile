# Thin wrappers around CMake. `make run` plays, `make test` tests.
JOBS     ?= $(shell nproc)
SANITIZE ?= 0
# WERROR=ON: any compiler warning fails the build (.ci/run sets it).
WERROR   ?= OFF
ifeq ($(SANITIZE),1)
  BUILD_DIR ?= build-sanitize
  BUILD_TYPE ?= Debug
  CMAKE_FLAGS += -DSTACKMATE_SANITIZE=ON
else
  BUILD_DIR ?= build
  BUILD_TYPE ?= Release
endif

# `make fuzz`: every libFuzzer target of tests/fuzz, built with clang, ASan and UBSan in
# build-fuzz/, each run for FUZZ_SECONDS (FUZZ_JOBS at once) from its seed corpus (scripts/fuzz.sh).
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_JOBS    ?= 1

.PHONY: run test bench format deps configure build clean install package fuzz fuzz-build
PREFIX   ?= /usr/local

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSTACKMATE_WERROR=$(WERROR) \
	  $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/stackmate

# ctest's lines shortened to fit 100 columns; its summary and any failure's output in full.
test: build
	@cd $(BUILD_DIR) && bash -o pipefail -c 'ctest --output-on-failure -j $(JOBS) | $(CURDIR)/scripts/short-test-lines.sh'

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b; done

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTACKMATE_FUZZ=ON -DSTACKMATE_TESTS=OFF -DSTACKMATE_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target stackmate_fuzzers

fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Installs the programs, data/, the desktop entry and the icons under PREFIX (XDG layout).
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package (build/stackmate_VERSION_ARCH.deb) of the same.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-fuzz
