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

check: $(addprefix test-,$(PRESETS)) package

package: build-native build-aarch64
	cmake -DNATIVE_TREE=build/native -DARM64_TREE=build/aarch64 -DOUTPUT=build/MacOSX.xojo_plugin \
	  "-DEMULATOR=qemu-aarch64|-L|/|-U|GCONV_PATH|-U|LD_LIBRARY_PATH" -P cmake/package.cmake

# The benchmarks need Google Benchmark and ICU, which nothing else needs.
bench-deps:
	@bash cmake/install-deps.sh bench

bench: bench-deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	build/bench/zkv-bench

clean:
	rm -rf $(addprefix build/,$(PRESETS)) build/bench
