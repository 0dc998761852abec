# The two commands that matter: `make run` and `make test`. Both set up what is missing first.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# With a display the game opens its window; without one it plays itself headless and prints a summary.
HEADLESS_RUN_FLAGS ?= --headless --scene 2 --autopilot
WINDOW_RUN_FLAGS ?= --scene 0

# The sanitized suite and the fuzz targets are built by clang in folders of their own.
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
SANITIZE_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
# make fuzz FUZZ_SECONDS=600 FUZZ_TARGETS="recording wav_clip"
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: all deps configure build run test test-sanitize fuzz bench format clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/ragride $(WINDOW_RUN_FLAGS); \
	else \
		$(BUILD_DIR)/ragride $(HEADLESS_RUN_FLAGS); \
	fi

# On CI (CI set, as CI services do) the sanitized suite follows the plain one.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@if [ -n "$$CI" ] && [ "$$CI" != "false" ]; then $(MAKE) --no-print-directory test-sanitize; fi

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails its test.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) $(SANITIZE_FLAGS) -DRAGRIDE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target (or those named) for FUZZ_SECONDS each; see fuzz/README.md.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) $(SANITIZE_FLAGS) -DRAGRIDE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@tools/fuzz-run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Every benchmark, then the figures that have a goal in one table. The frame benchmark's window
# figures need a display: without one it runs again under a virtual one.
bench: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@goals=$(BUILD_DIR)/bench-goals.txt; log=$(BUILD_DIR)/bench-last.txt; rm -f $$goals; \
	for b in $(BUILD_DIR)/bench/*; do \
		if [ -x "$$b" ] && [ -f "$$b" ]; then \
			echo "== $$b"; "$$b" > $$log 2>&1; rc=$$?; cat $$log; sed -n 's/^\(\x1b\[[0-9;]*m\)*goal  //p' $$log >> $$goals; \
			[ $$rc -eq 0 ] || exit $$rc; \
		fi; \
	done; \
	if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
		echo "== $(BUILD_DIR)/bench/frame_bench --window (virtual display)"; \
		SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" $(BUILD_DIR)/bench/frame_bench --window > $$log 2>&1; \
		cat $$log; sed -n 's/^\(\x1b\[[0-9;]*m\)*goal  //p' $$log >> $$goals; \
	fi; \
	echo; echo "== figures beside their goals"; cat $$goals

format:
	@find app platform game tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
