# Vellumry: make run · make test · make build · make web · make native · make serve · make bench
SHELL := /bin/bash
JOBS ?= $(shell nproc)
NATIVE_BUILD := build/native

.PHONY: deps build web native run serve test lint test-unit test-browser test-native bench clean

deps:
	@scripts/install-deps.sh

build: deps web native

web:
	node scripts/build.mjs

native: web
	@if [ -f native/CMakeLists.txt ]; then \
	  cmake -S native -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELLUMRY_DIST=$(CURDIR)/dist >/dev/null && \
	  cmake --build $(NATIVE_BUILD) -j $(JOBS); \
	fi

# Without a display the window cannot open: serve the web application as `make serve` does.
run: deps web
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make run: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the web application is served instead"; \
	  exec node scripts/serve.mjs; \
	fi; \
	$(MAKE) --no-print-directory -o web native && \
	if [ -x $(NATIVE_BUILD)/vellumry ]; then exec $(NATIVE_BUILD)/vellumry; \
	else exec node scripts/serve.mjs; fi

serve: deps web
	node scripts/serve.mjs

lint:
	npx eslint .
	find native -name '*.cpp' -o -name '*.hpp' | xargs clang-format --dry-run -Werror

test-unit:
	node --test --test-concurrency=2 test/unit/

test-browser:
	node --test --test-concurrency=1 test/browser/

test-native: native
	@if [ -f native/CMakeLists.txt ]; then \
	  cd $(NATIVE_BUILD) && xvfb-run -a ctest --output-on-failure -j 2; \
	fi

test: build lint test-unit test-browser test-native

bench: build
	@for b in bench/*.mjs; do [ -f "$$b" ] && node "$$b"; done; true

clean:
	rm -rf dist build
