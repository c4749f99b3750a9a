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

.PHONY: run test bench format deps configure build clean install package fuzz fuzz-build \
	web run-web bench-web

# `make web`: the game for a browser in $(WEB_DIR)/site (scripts/build-web-deps.sh builds the
# libraries once into $(WEB_DIR)/deps; the native stackmate-cli renders the piece drawings).
# `make run-web` serves it with stackmate-server on WEB_PORT.
WEB_DIR  ?= build-web
WEB_PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs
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
# The browser build is made too and its tests in headless chromium must run (install-deps.sh
# installs emscripten and chromium, so this does not depend on what was installed before).
test: export STACKMATE_WEB_TESTS := 1
test: build web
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

web: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target stackmate-cli
	@JOBS=$(JOBS) bash scripts/build-web-deps.sh $(WEB_DIR)/deps
	@STACKMATE_DATA_DIR=$(CURDIR)/data ./$(BUILD_DIR)/src/stackmate-cli piece-pictures \
	  $(WEB_DIR)/pictures >/dev/null
	@emcmake cmake -S . -B $(WEB_DIR)/game -DCMAKE_BUILD_TYPE=Release -DSTACKMATE_WERROR=$(WERROR) \
	  -DSTACKMATE_WEB_DEPS=$(CURDIR)/$(WEB_DIR)/deps/prefix \
	  -DSTACKMATE_WEB_PICTURES=$(CURDIR)/$(WEB_DIR)/pictures \
	  -DSTACKMATE_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site >/dev/null
	@cmake --build $(WEB_DIR)/game -j $(JOBS)

# The browser build's figures (bench/web/README.md): transfer size, first frame, idle CPU and
# Master's nodes a second against the native build.
bench-web: web
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target master_nodes stackmate-server
	@cmake --build $(WEB_DIR)/game -j $(JOBS) --target master_nodes
	@rm -rf $(WEB_DIR)/bench-site && mkdir -p $(WEB_DIR)/bench-site
	@cp $(WEB_DIR)/game/master_nodes.* bench/web/master_nodes.html $(WEB_DIR)/bench-site/
	@node bench/web/measure.js ./$(BUILD_DIR)/src/stackmate-server $(WEB_DIR)/site \
	  $(WEB_DIR)/bench-site ./$(BUILD_DIR)/bench/master_nodes

run-web: web
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target stackmate-server
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ in a browser (Ctrl+C stops the server)"
	@./$(BUILD_DIR)/src/stackmate-server --host 127.0.0.1 --port $(WEB_PORT) \
	  --web-root $(WEB_DIR)/site

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-fuzz build-web
