# Front door: `make run` plays, `make test` builds and runs every test. Both install what they need first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GAME := build/release/quarterturn

.PHONY: all deps run test asan-test bench fuzz clean web serve-web web-test web-bench

# The game and its tools only, so that `make run` on a fresh machine builds no tests or benchmarks.
all: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target quarterturn levelcheck

deps:
	@scripts/install-deps

run: all
	@scripts/run-game $(GAME) $(ARGS)

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The browser version: build/web/ is a static folder for any web host.
web: deps
	@scripts/install-deps --web
	@JOBS=$(JOBS) scripts/build-web

serve-web: web
	@scripts/serve-web

# Plays the web build in headless Chromium with touch events, at a phone's size.
web-test: web
	@scripts/run-browser-test

# The web build's figures in the browser beside the desktop build's (docs/benchmarks.md).
web-bench: web
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target quarterturn bench_play_frame bench_startup
	@scripts/run-browser-test bench.mjs

asan-test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	@scripts/run-benchmarks build/release

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
