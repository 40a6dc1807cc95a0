# A thin front for CMake: `make run` builds and runs the library in the
# stand-in host, `make check` builds and tests all three trees, `make package`
# builds the installable plug-in from the native and aarch64 trees and checks it.
PRESETS := native asan aarch64
JOBS ?= $(shell nproc)
PLUGIN := libZKVMacOSX.Linux32.so.21016

.PHONY: all deps bench-deps bench run check package $(addprefix build-,$(PRESETS)) $(addprefix test-,$(PRESETS)) clean

all: build-native

deps:
	@bash cmake/install-deps.sh

$(addprefix build-,$(PRESETS)): build-%: deps
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

$(addprefix test-,$(PRESETS)): test-%: build-%
	ctest --preset $* -j $(JOBS)

run: build-native
	build/native/plugin-host build/native/$(PLUGIN)

check: $(addprefix test-,$(PRESETS)) package test-fuzz test-tsan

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

package: build-native build-aarch64
	cmake -DNATIVE_TREE=build/native -DARM64_TREE=build/aarch64 -DOUTPUT=build/MacOSX.xojo_plugin \
	  -P cmake/package.cmake

# The benchmarks need Google Benchmark and ICU, which nothing else needs.
bench-deps:
	@bash cmake/install-deps.sh bench

bench: bench-deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	build/bench/zkv-bench

clean:
	rm -rf $(addprefix build/,$(PRESETS) fuzz tsan bench)
