# `make` builds everything and prepares build/bin/; `make run` builds what the window needs and starts
# Brellix on the sample data; `make test` runs every test; all after installing any missing Debian
# package (`make deps`). None of them writes in the user's home: the build tree has its own registry.
BUILD ?= build
JOBS ?= $(shell nproc)
APP := $(BUILD)/bin
CMAKE_FLAGS ?=
# Installing: `make install` (PREFIX, DESTDIR) and `make package` build in a release tree of their own.
RELEASE_BUILD ?= build-release
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps configure build app window run test bench test-sanitize sanitize-build test-long screenshot release install uninstall
.PHONY: package configure-as-release clean

all: app

deps:
	@./deps/install.sh

configure:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Sample data and component registration for the application folder.
app: build
	@cmake --build $(BUILD) --target app_folder

# Only what the window needs: the program, its components, the tools and the prepared folder.
window: configure
	@cmake --build $(BUILD) -j $(JOBS) --target app_folder

run: deps
	@$(MAKE) --no-print-directory window
	$(APP)/brellix

test: deps
	@$(MAKE) --no-print-directory app
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	@$(MAKE) --no-print-directory app
	@$(APP)/brellix-bench
	@# It moves the pointer and presses its button: on an X server of its own, never the desktop's.
	@if command -v xvfb-run >/dev/null; then \
	  xvfb-run -a -s '-screen 0 1280x1024x24' $(APP)/brellix-screenbench; \
	else env -u DISPLAY $(APP)/brellix-screenbench; fi

SANITIZE_CMAKE_FLAGS := -DBRELLIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBRELLIX_SKIP_DIRS=bench
# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
# intercept_tls_get_addr=0: see cmake/testenv/testenvironment.cpp.in; here it reaches the programs
# the tests start as well. The benchmarks measure the development tree and are not built here.
test-sanitize sanitize-build: export ASAN_OPTIONS = halt_on_error=1:detect_leaks=1:print_stacktrace=1:intercept_tls_get_addr=0
test-sanitize sanitize-build: export UBSAN_OPTIONS = halt_on_error=1:print_stacktrace=1
test-sanitize:
	@$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="$(SANITIZE_CMAKE_FLAGS)"

# The same tree built (and its application folder made, by its own sanitized tools), its tests not run.
sanitize-build: deps
	@$(MAKE) --no-print-directory app BUILD=build-sanitize CMAKE_FLAGS="$(SANITIZE_CMAKE_FLAGS)"

# The long random session: 5,000 user actions on 32,767 houses (BRELLIX_SESSION_SEED replays one).
test-long: app
	@$(BUILD)/tests/window_randomsession_tests --gtest_also_run_disabled_tests \
		--gtest_filter='RandomSession.DISABLED_LongSessionKeepsEveryRule'

# The README's screenshot, from the real program under Xvfb.
screenshot: app
	@./docs/make-screenshot.sh $(APP) docs/brellix.png

# Release mode with the optimisation and hardening flags Debian builds its own packages with (-O2:
# GCC 12 warns falsely at -O3 in the standard library); only what is installed. Without debug
# information, which installing and packaging would strip: compiling it is much of the build's time.
release_configure = ldflags="$$(dpkg-buildflags --get LDFLAGS)"; \
	cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	-DCMAKE_EXE_LINKER_FLAGS="$$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$$ldflags" \
	-DCMAKE_SHARED_LINKER_FLAGS="$$ldflags" $(2) >/dev/null
release configure-as-release: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
release configure-as-release: export DEB_CXXFLAGS_MAINT_STRIP = -g
release: deps
	@$(call release_configure,$(RELEASE_BUILD),-DCMAKE_INSTALL_PREFIX=$(PREFIX))
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target install_payload

# The manifest is kept apart: CPack writes install_manifest.txt too, for its own staging.
install: release
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix $(PREFIX) --strip
	@cp $(RELEASE_BUILD)/install_manifest.txt $(RELEASE_BUILD)/installed-files.txt

# The development tree compiled with the release tree's flags (its tests as always): when both trees
# are built, as CI does, ccache finds the program's own code already compiled for the second.
configure-as-release: deps
	@$(call release_configure,$(BUILD))

# Removes what the last `make install` from this tree wrote, and Brellix's own folders when empty.
uninstall:
	@test -f $(RELEASE_BUILD)/installed-files.txt || { echo "Nothing installed from $(RELEASE_BUILD)"; exit 1; }
	@xargs -d '\n' rm -fv < $(RELEASE_BUILD)/installed-files.txt
	@xargs -d '\n' -n1 dirname < $(RELEASE_BUILD)/installed-files.txt | sort -u | grep '/brellix$$' | \
	 while read -r folder; do [ ! -d "$$folder" ] || rmdir --ignore-fail-on-non-empty "$$folder"; done
	@rm $(RELEASE_BUILD)/installed-files.txt

# build/brellix_VERSION_ARCH.deb, build/libpennatrix1_VERSION_ARCH.deb and build/libpennatrix-dev_…deb,
# for the prefix /usr (where the library takes its multiarch folder lib/ARCH-TRIPLET)
package:
	@$(MAKE) --no-print-directory release PREFIX=/usr
	@cd $(RELEASE_BUILD) && cpack -G DEB -B $(abspath $(BUILD))
	@rm -rf $(BUILD)/_CPack_Packages

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD)
