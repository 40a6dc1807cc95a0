# A thin front for CMake: `make run` builds and runs the library in the
# stand-in host, `make check` builds and tests all trees, `make package`
# builds the installable plug-in from the native and aarch64 trees and checks
# it, `make install` copies it into a host's Plugins folder. `make help`
# lists the targets and their variables.
PRESETS := native asan aarch64
JOBS ?= $(shell nproc)
PLUGIN := libZKVMacOSX.Linux32.so.21016
PACKAGE := build/MacOSX.xojo_plugin
PLUGINS_DIR ?=
# The archive's time stamps: the commit's date, so that every run on one
# commit writes the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)

.PHONY: all help deps deps-run bench-deps bench bench-arm-deps bench-arm run check package test-package install help-preview \
  $(addprefix build-,$(PRESETS)) $(addprefix test-,$(PRESETS)) clean

all: build-native

help:
	@echo "Targets:"
	@echo "  make run            build the library and plugin-host only (build/native) and print what the"
	@echo "                      library registers in the stand-in host"
	@echo "  make check          build and pass every test: native, asan, aarch64 (qemu), fuzz, tsan trees,"
	@echo "                      then the package and its reproducibility (what CI runs)"
	@echo "  make package        write $(PACKAGE) from the native and aarch64 trees and check it;"
	@echo "                      debug information goes to build/debug/<arch>/$(PLUGIN).debug"
	@echo "  make test-package   write the package twice (other umask, time zone and time) and compare;"
	@echo "                      try make install on a missing and on a real folder"
	@echo "  make install        the package into PLUGINS_DIR (the Plugins folder next to the IDE)"
	@echo "  make help-preview   write the IDE help page (build/help-preview/index.html) and draw it with"
	@echo "                      headless Chromium into build/help-preview.png and, dark, build/help-preview-dark.png"
	@echo "  make build-TREE     configure and build one tree (TREE: $(PRESETS))"
	@echo "  make test-TREE      build one tree and run its tests"
	@echo "  make test-fuzz      every fuzz target about 30 s (clang), make fuzz for FUZZ_SECONDS each"
	@echo "  make build-tsan, make test-tsan   the ThreadSanitizer tree"
	@echo "  make bench          the benchmarks (installs Google Benchmark and ICU)"
	@echo "  make bench-arm      aarch64 instructions per byte of every decoder kernel, counted under qemu"
	@echo "  make deps           install the Debian packages make check needs (make run installs fewer)"
	@echo "  make clean          remove the build trees, the package and the debug files"
	@echo "Variables:"
	@echo "  JOBS=$(JOBS)              parallel compile and test jobs (default: nproc)"
	@echo "  PLUGINS_DIR=DIR      the folder make install copies the package into; must exist"
	@echo "  FUZZ_SECONDS=$(FUZZ_SECONDS)     seconds per target for make fuzz"
	@echo "  SOURCE_DATE_EPOCH=N  the archive's time stamps (default: the last commit's date)"

deps:
	@bash cmake/install-deps.sh

# What make run needs: the compiler, CMake, Ninja and nlohmann-json.
deps-run:
	@bash cmake/install-deps.sh run

$(addprefix build-,$(PRESETS)): build-%: deps
	cmake --preset $* -DZKV_TESTS=ON >/dev/null
	cmake --build --preset $* -j $(JOBS)

$(addprefix test-,$(PRESETS)): test-%: build-%
	ctest --preset $* -j $(JOBS)

# A tree that make run configures first has no tests; a tree that has them
# keeps them (make check turns them on).
run: deps-run
	@if [ -f build/native/CMakeCache.txt ]; then cmake --preset native >/dev/null; \
	else cmake --preset native -DZKV_TESTS=OFF >/dev/null; fi
	cmake --build --preset native -j $(JOBS) --target zkv_shared plugin-host
	build/native/plugin-host build/native/$(PLUGIN)

check: $(addprefix test-,$(PRESETS)) package test-package test-fuzz test-tsan

# The help page as the package writes it, drawn for a person to read: the
# whole page light, its first screen dark. Installs Chromium when missing.
help-preview: deps-run
	@bash cmake/install-deps.sh preview
	@if [ -f build/native/CMakeCache.txt ]; then cmake --preset native >/dev/null; \
	else cmake --preset native -DZKV_TESTS=OFF >/dev/null; fi
	cmake --build --preset native -j $(JOBS) --target zkv_shared plugin-host
	cmake -DPLUGIN_HOST=build/native/plugin-host -DPLUGIN=build/native/$(PLUGIN) \
	  -DDESCRIPTIONS=Plugins/MacOSX/Descriptions.json -DWORK=build/help-preview -DPAGE=build/help-preview/index.html \
	  -P cmake/HelpPage.cmake
	bash cmake/help-preview.sh build/help-preview/index.html build/help-preview.png
	bash cmake/help-preview.sh build/help-preview/index.html build/help-preview-dark.png 1100 2400 dark

# The fuzz targets under libFuzzer need clang; without it the other trees
# still replay every seed corpus. `make check` runs each target about 30 s,
# `make fuzz` FUZZ_SECONDS each and prints the executions reached.
FUZZ_SECONDS ?= 600
HAVE_CLANG := $(shell test -f "$$(clang++-14 -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a" && echo yes)

.PHONY: build-fuzz test-fuzz fuzz build-tsan test-tsan
build-fuzz: deps
ifeq ($(HAVE_CLANG),yes)
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
endif

test-fuzz: build-fuzz
ifeq ($(HAVE_CLANG),yes)
	cmake --preset fuzz -DZKV_FUZZ_SECONDS=30 >/dev/null
	ctest --preset fuzz -j $(JOBS)
else
	@echo "clang++-14 with its fuzzer runtime not found: the fuzz targets only replay their seeds (in the other trees)"
endif

fuzz: build-fuzz
ifeq ($(HAVE_CLANG),yes)
	cmake --preset fuzz -DZKV_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	ctest --preset fuzz -j $(JOBS) -V | fuzz/executions.sh
else
	@echo "clang++-14 with its fuzzer runtime not found: make fuzz needs them"; exit 1
endif

build-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)

test-tsan: build-tsan
	ctest --preset tsan -j $(JOBS)

# cmake reads -D options only before -P: OUTPUT goes in front of PACKAGE_SCRIPT.
PACKAGE_SCRIPT = -DNATIVE_TREE=build/native -DARM64_TREE=build/aarch64 -DDEBUG_DIR=build/debug \
  -DSOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) -P cmake/package.cmake

package: build-native build-aarch64
	cmake -DOUTPUT=$(PACKAGE) $(PACKAGE_SCRIPT)

# The second archive is written a second later, with another umask and time
# zone: any time, mode or zone that leaks into the archive changes its bytes.
test-package: package
	rm -rf build/package-test && mkdir -p build/package-test/Plugins
	cmake -DOUTPUT=build/package-test/first.xojo_plugin $(PACKAGE_SCRIPT) >/dev/null
	sleep 1
	umask 077 && TZ=Pacific/Kiritimati cmake -DOUTPUT=build/package-test/second.xojo_plugin $(PACKAGE_SCRIPT) >/dev/null
	cmake -E sha256sum build/package-test/first.xojo_plugin build/package-test/second.xojo_plugin $(PACKAGE)
	cmp build/package-test/first.xojo_plugin build/package-test/second.xojo_plugin
	cmp build/package-test/first.xojo_plugin $(PACKAGE)
	! $(MAKE) --no-print-directory install PLUGINS_DIR=build/package-test/missing 2>build/package-test/refused.txt
	grep -q "is not an existing folder" build/package-test/refused.txt
	$(MAKE) --no-print-directory install PLUGINS_DIR=build/package-test/Plugins >/dev/null
	cmp $(PACKAGE) build/package-test/Plugins/MacOSX.xojo_plugin
	@echo "package reproducible; make install refuses a missing folder and installs into an existing one"

install:
	@if [ -z "$(PLUGINS_DIR)" ]; then \
	  echo "make install: name the host's Plugins folder: make install PLUGINS_DIR=/path/to/IDE/Plugins" >&2; exit 2; fi
	@if [ ! -d "$(PLUGINS_DIR)" ]; then \
	  echo "make install: PLUGINS_DIR '$(PLUGINS_DIR)' is not an existing folder (the Plugins folder next to the IDE)" >&2; \
	  exit 2; fi
	$(MAKE) --no-print-directory package
	cp $(PACKAGE) "$(PLUGINS_DIR)/MacOSX.xojo_plugin.tmp" && mv "$(PLUGINS_DIR)/MacOSX.xojo_plugin.tmp" "$(PLUGINS_DIR)/MacOSX.xojo_plugin"
	@echo "installed $(PLUGINS_DIR)/MacOSX.xojo_plugin; restart the IDE to load it"

# The benchmarks need Google Benchmark and ICU, which nothing else needs.
bench-deps:
	@bash cmake/install-deps.sh bench

bench: bench-deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	build/bench/zkv-bench

# Instruction counts need no processor of the kind: qemu-user counts every
# executed guest instruction through a TCG plug-in built for this machine.
bench-arm-deps:
	@bash cmake/install-deps.sh bench-arm

build/bench-arm/InsnCount.so: bench/qemu/InsnCount.c
	mkdir -p build/bench-arm
	cc -O2 -Wall -Wextra -shared -fPIC -o $@ $<

bench-arm: bench-arm-deps
	cmake --preset bench-arm >/dev/null
	cmake --build --preset bench-arm -j $(JOBS)
	$(MAKE) --no-print-directory build/bench-arm/InsnCount.so
	python3 bench/qemu/count.py --program build/bench-arm/zkv-count --plugin build/bench-arm/InsnCount.so --jobs $(JOBS)

clean:
	rm -rf $(addprefix build/,$(PRESETS) fuzz tsan bench bench-arm debug package-test help-preview) $(PACKAGE) \
	  build/help-preview.png build/help-preview-dark.png
