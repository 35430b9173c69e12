# The two set-up commands: `make run` starts Brellix on the sample data, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
APP := $(BUILD)/bin
CMAKE_FLAGS ?=

.PHONY: deps configure build app run test bench test-sanitize clean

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

test-sanitize:
	@$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DBRELLIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf $(BUILD)
