#!/usr/bin/env bash
# Installs the suite into a temporary root as `make install` does, checks the
# layout, the desktop files, the stripped programs and the orrerix command,
# then removes it all again.
#   install_test.sh <build dir>
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/usr/local
fail() { echo "FAIL: $*" >&2; exit 1; }

# A component install writes its own manifest, so a user's install_manifest.txt stays.
DESTDIR=$root cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
manifest=$build/install_manifest_Unspecified.txt
top=$root$prefix
suite=$top/lib/orrerix

for f in Skydeck DocumentationV2.txt Calculators/Zoomet2 Calculators/Wandrel Calculators/Moon \
         Calculators/Horizal2 Calculators/Orbiview2 Calculators/Coronet2 Calculators/Ovalcast2; do
  [ -f "$suite/$f" ] || fail "missing $suite/$f"
done
[ ! -e "$suite/Calculators/desktop_probe" ] || fail "a test program was installed"
for f in bin/orrerix bin/horizal2 share/applications/orrerix.desktop \
         share/metainfo/org.orrerix.Orrerix.metainfo.xml share/icons/hicolor/scalable/apps/orrerix.svg \
         share/man/man1/orrerix.1.gz share/man/man1/horizal2.1.gz share/doc/orrerix/copyright; do
  [ -e "$top/$f" ] || fail "missing $top/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$top/share/icons/hicolor/${size}x${size}/apps/orrerix.png
  [ -f "$icon" ] || fail "missing $icon"
  # The PNG header holds width and height as big-endian words at 16 and 20.
  [ "$(od -An -tu1 -j18 -N2 "$icon" | tr -s ' ')" = " $((size / 256)) $((size % 256))" ] ||
    fail "$icon is not $size pixels wide"
done

desktop-file-validate "$top/share/applications/orrerix.desktop" | grep -v '^.*: hint:' && fail "desktop entry"
appstreamcli validate --no-net "$top/share/metainfo/org.orrerix.Orrerix.metainfo.xml" >/dev/null ||
  fail "metainfo does not validate"
for page in orrerix horizal2; do
  warnings=$(zcat "$top/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# Stripped programs whose debug information lies beside them, linked.
for program in "$suite/Skydeck" "$suite/Calculators/Zoomet2"; do
  readelf -S "$program" | grep -q '\.debug_info' && fail "$program is not stripped"
  readelf -S "$program" | grep -q '\.gnu_debuglink' || fail "$program has no debug link"
  debug=$(dirname "$program")/.debug/$(basename "$program").debug
  readelf -S "$debug" | grep -q '\.debug_info' || fail "$debug holds no debug information"
done

# Every program and the command answer --version with the suite's version.
version=$(sed -n 's/^project(OrrerixV2 VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ "$("$top/bin/orrerix" --version)" = "Orrerix V2 $version" ] || fail "orrerix --version"
[ "$("$top/bin/horizal2" --version)" = "Horizal2 (Orrerix V2) $version" ] || fail "horizal2 --version"
[ "$(DISPLAY= "$suite/Calculators/Zoomet2" --version)" = "Zoomet2 (Orrerix V2) $version" ] ||
  fail "Zoomet2 --version"

# The command makes the user's folder, links the suite into it and starts
# the launcher there (headless here: one press of the first tool's button).
home=$root/home
mkdir -p "$home"
out=$(printf 'click 101\n' | HOME=$home ORRERIX_PLATFORM=headless "$top/bin/orrerix")
grep -qx 'shell open "Calculators\\\\Zoomet2.exe"' <<<"$out" || fail "the launcher did not run: $out"
[ "$(readlink -f "$home/Orrerix/Calculators")" = "$(readlink -f "$suite/Calculators")" ] ||
  fail "~/Orrerix/Calculators does not lead to the suite"
[ -e "$home/Orrerix/DocumentationV2.txt" ] || fail "~/Orrerix has no guide"
# A folder the user put in the link's place is left alone.
rm "$home/Orrerix/Calculators"
mkdir "$home/Orrerix/Calculators"
printf '' | HOME=$home ORRERIX_PLATFORM=headless "$top/bin/orrerix" >/dev/null
[ -d "$home/Orrerix/Calculators" ] && [ ! -L "$home/Orrerix/Calculators" ] || fail "the user's folder was replaced"
# So is a link the user made there, and a read-only folder still starts.
rmdir "$home/Orrerix/Calculators"
ln -s "$root/elsewhere" "$home/Orrerix/Calculators"
chmod a-w "$home/Orrerix"
out=$(printf 'click 101\n' | HOME=$home ORRERIX_PLATFORM=headless "$top/bin/orrerix" 2>&1) ||
  fail "a read-only ~/Orrerix did not start: $out"
chmod u+w "$home/Orrerix"
[ "$(readlink "$home/Orrerix/Calculators")" = "$root/elsewhere" ] || fail "the user's link was replaced"
# A file or a dangling link in the folder's place is told in one line.
for what in file link; do
  other=$root/home-$what
  mkdir -p "$other"
  if [ $what = file ]; then : >"$other/Orrerix"; else ln -s "$root/nowhere" "$other/Orrerix"; fi
  err=$(HOME=$other "$top/bin/orrerix" </dev/null 2>&1 >/dev/null) && fail "~/Orrerix as a $what started"
  [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "^orrerix: $other/Orrerix is a" <<<"$err" ||
    fail "~/Orrerix as a $what: $err"
done

# Removal takes everything the install put there: under the root given,
# whatever DESTDIR says then.
DESTDIR=$root/not-this-one cmake "-DMANIFEST=$manifest" "-DROOT=$root" \
  -P "$(dirname "$0")/../../desktop/uninstall.cmake" >/dev/null
left=$(find "$root$prefix" -mindepth 1 \( -type f -o -type l \))
[ -z "$left" ] || fail "left after removal: $left"
[ ! -e "$suite" ] || fail "the suite folder is left after removal"
echo "install, desktop files and removal: ok"
