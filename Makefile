# The two set-up commands: `make run` starts Brellix on the sample data, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
APP := $(BUILD)/bin
CMAKE_FLAGS ?=

.PHONY: deps configure build app run test bench test-sanitize test-long clean

deps:
	@./deps/install.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Sample data and component registration for the application folder.
app: build
	@cmake --build $(BUILD) --target app_folder

run: app
	$(APP)/brellix

test: app
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: app
	@$(APP)/brellix-bench

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
test-sanitize: export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:print_stacktrace=1
test-sanitize: export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
test-sanitize:
	@$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DBRELLIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The long random session: 5,000 user actions on 32,767 houses (BRELLIX_SESSION_SEED replays one).
test-long: app
	@$(BUILD)/tests/window_randomsession_tests --gtest_also_run_disabled_tests \
		--gtest_filter='RandomSession.DISABLED_LongSessionKeepsEveryRule'

clean:
	rm -rf $(BUILD)
