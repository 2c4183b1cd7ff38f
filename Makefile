# The commands people type. Everything builds with CMake underneath.
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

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
	cd $(BUILD)/Orrerix && exec ./Skydeck

test: build windows
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(WINDOWS_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release

# Real Windows executables, cross-compiled with mingw-w64 from the same sources,
# laid out in $(WINDOWS_BUILD)/Orrerix and packed into
# $(WINDOWS_BUILD)/Orrerix-V2-windows.zip, with the programs the Wine tests run.
windows: bootstrap $(WINDOWS_BUILD)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target orrerix_windows_zip orrerix_wine_programs

# Start-up to a mapped window, against a minimal Xlib program, under Xvfb.
bench: build
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD)
