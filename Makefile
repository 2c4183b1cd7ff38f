# The commands people type. Everything builds with CMake underneath.
BUILD ?= build
WINDOWS_BUILD ?= build-windows
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The suite's twenty program targets in the Windows build (the console tool's
# target is Horizal; its file is Horizal2.exe).
WINDOWS_PROGRAMS ?= Skydeck Zoomet2 Spanzo2 Ratiox2 Pupillo2 Skypatch2 Photra2 Twinnar2 Resolva2 \
	Cratex2 Lumvex2 Dimrin2 Kalendo2 Orbitra2 Wandrel Moon Horizal Orbiview2 Coronet2 Ovalcast2
empty :=
space := $(empty) $(empty)

.PHONY: all run build test windows web web-run web-test-deps bench bootstrap clean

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

# The browser pages are built and tested too wherever Emscripten is
# installed (scripts/bootstrap installs it); elsewhere their tests skip.
test: build windows $(if $(shell command -v em++),web web-test-deps)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Real Windows executables, cross-compiled with mingw-w64 from the same sources,
# laid out in $(WINDOWS_BUILD)/Orrerix and packed into
# $(WINDOWS_BUILD)/Orrerix-V2-windows.zip, with the programs the Wine tests
# run. Configured every time, so folders that landed since are picked up.
windows: bootstrap
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release "-DORRERIX_WINDOWS_PROGRAMS=$(subst $(space),;,$(strip $(WINDOWS_PROGRAMS)))"
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target orrerix_windows_zip orrerix_wine_programs

# The suite in the browser: every dialog program and the console tool built
# with Emscripten into $(WEB_BUILD)/, one page each (the launcher is
# index.html), served as static files. em++ runs under node and needs
# Debian's acorn module.
web: bootstrap
	NODE_PATH=/usr/share/nodejs cmake -S . -B $(WEB_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the pages on this machine only.
web-run: web
	@echo "The suite in the browser: http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_BUILD) && exec python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# The browser tests' driver (puppeteer-core, no browser download).
web-test-deps: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error

# Start-up to a mapped window, against a minimal Xlib program, under Xvfb.
bench: build
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(WEB_BUILD)
