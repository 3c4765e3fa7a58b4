# Vellumry: make run · make test · make build · make web · make native · make serve · make bench
SHELL := /bin/bash
JOBS ?= $(shell nproc)
# Test files run side by side: every file starts its own browser, servers and folders on free ports.
# A browser file keeps about two cores busy, less while it waits on its servers and page timers, so
# three at a time keep two cores full.
UNIT_JOBS ?= $(shell n=$$(nproc); echo $$(( n > 2 ? n : 2 )))
BROWSER_JOBS ?= $(shell n=$$(( $$(nproc) / 2 )); echo $$(( n > 3 ? n : 3 )))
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
	node --test --test-concurrency=$(UNIT_JOBS) test/unit/

# VELLUMRY_CPU_THROTTLE=4 slows every page's CPU four times, as on a busy machine. A file still running
# after 30 minutes (times that slow-down) has hung: it fails rather than holding the layer.
FILE_LIMIT_MS = $(shell awk -v r="$${VELLUMRY_CPU_THROTTLE:-1}" 'BEGIN { printf "%d", 1800000 * (r < 1 ? 1 : r) }')
test-browser:
	node --test --test-concurrency=$(BROWSER_JOBS) --test-timeout=$(FILE_LIMIT_MS) test/browser/

test-native: native
	@if [ -f native/CMakeLists.txt ]; then \
	  cd $(NATIVE_BUILD) && xvfb-run -a ctest --output-on-failure -j 2; \
	fi

# Each step in turn, stopping at the first that fails; the time each took is printed at the end. The steps
# after build take its output as it is (test-native would otherwise build the web app and embed it again).
TEST_STEPS := build lint test-unit test-browser test-native
test:
	@times=$$(mktemp); rc=0; built=; \
	for step in $(TEST_STEPS); do \
	  start=$$(date +%s); \
	  $(MAKE) --no-print-directory $$built $$step || rc=$$?; \
	  built="-o deps -o web -o native"; \
	  secs=$$(( $$(date +%s) - start )); \
	  printf '  %-13s %3d min %02d s%s\n' $$step $$(( secs / 60 )) $$(( secs % 60 )) "$$( [ $$rc -eq 0 ] || echo '  (failed)')" >> $$times; \
	  [ $$rc -eq 0 ] || break; \
	done; \
	echo "make test: step times ($$(nproc) cores; browser files $(BROWSER_JOBS) at a time)"; cat $$times; rm -f $$times; exit $$rc

bench: build
	@for b in bench/*.mjs; do [ -f "$$b" ] && node "$$b"; done; true

clean:
	rm -rf dist build
