# The commands people type. Everything builds with CMake underneath.
BUILD ?= build
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package

.PHONY: all run build test windows bench bootstrap clean install uninstall package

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

# Installs the suite under $(PREFIX) (DESTDIR honoured): the suite folder in
# $(PREFIX)/lib/orrerix, the orrerix command, menu entry, icon and man pages.
install: build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD)

# Removes what the last `make install` installed.
uninstall:
	cmake --build $(BUILD) --target uninstall

# The Debian package, orrerix_<version>_<arch>.deb, in $(PACKAGE_BUILD).
package: bootstrap
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DORRERIX_SPLIT_DEBUG=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/orrerix_*.deb

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(PACKAGE_BUILD)
