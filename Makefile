# The commands people type. Everything builds with CMake underneath.
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The programs the Windows build makes so far.
WINDOWS_PROGRAMS ?= Zoomet2

.PHONY: all run build test windows bench bootstrap clean

all: build

# Installs the Debian packages the build and tests need, when missing.
bootstrap:
	@scripts/bootstrap

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: bootstrap $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Starts the suite's launcher in its own folder, as users start it.
run: build
	@cd $(BUILD)/Orrerix && if [ -x ./Skydeck ]; then exec ./Skydeck; else exec ./Calculators/Zoomet2; fi

test: build windows
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(WINDOWS_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release

# Real Windows executables, cross-compiled with mingw-w64 from the same sources.
windows: bootstrap $(WINDOWS_BUILD)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target $(WINDOWS_PROGRAMS)

bench: build
	@if [ -f bench/run ]; then bench/run $(BUILD); else echo "no benchmarks yet"; fi

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)
