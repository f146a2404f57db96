#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it as a user's
# machine would see it: unpacked with dpkg -x, the desktop entry through
# desktop-file-validate, the AppStream metadata through appstreamcli, the
# manual page through man --warnings, the package through lintian (no
# errors), and the unpacked program run (--version, and a headless
# generation with the example team and its picture).
#
#   scripts/package-check.sh            (the tree in build/, or $BUILD_DIR)
#
# The package is left in $BUILD_DIR/package/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$build/package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

say() { echo "package-check: $*"; }
fail() {
  echo "package-check: FAILED: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian man file; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

cmake --build "$build" --target kelvaron icons docs >/dev/null
rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
debs=("$out"/kelvaron_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $out: $(ls "$out")"
deb=${debs[0]}
say "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

depends=$(dpkg-deb -f "$deb" Depends)
say "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: the shared libraries were not looked up"
done

unpacked=$work/root
dpkg-deb -x "$deb" "$unpacked"
id=example.marrowfen.Kelvaron
for f in usr/bin/kelvaron "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  usr/share/icons/hicolor/scalable/apps/kelvaron.svg usr/share/icons/hicolor/256x256/apps/kelvaron.png \
  usr/share/icons/hicolor/48x48/apps/kelvaron.png usr/share/man/man1/kelvaron.1.gz \
  usr/share/doc/kelvaron/copyright usr/share/doc/kelvaron/changelog.gz; do
  [ -f "$unpacked/$f" ] || fail "the package has no /$f"
done
# One program: nothing of its own besides it under /usr/lib.
[ -z "$(find "$unpacked/usr/lib" -name 'kelvaron*' 2>/dev/null)" ] ||
  fail "the package installs files of its own under /usr/lib"

# A new version needs its entries: the changelog's newest and an AppStream release.
package_version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat "$unpacked/usr/share/doc/kelvaron/changelog.gz" | head -n 1 | sed -n 's/^kelvaron (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$package_version" ] ||
  fail "the newest changelog entry (resources/debian/changelog) is \"$changelog_version\", the package is $package_version"
grep -q "<release version=\"$package_version\"" "$unpacked/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream metadata has no <release version=\"$package_version\">"

desktop-file-validate "$unpacked/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
say "desktop entry valid"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
say "AppStream metadata valid ($(grep -c '^[IP]:' "$work/appstream.log" || true) notes: $(grep -o '^[IP]: [^ ]* [^ ]*' "$work/appstream.log" | cut -d' ' -f3 | tr '\n' ' '))"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$unpacked/usr/share/man/man1/kelvaron.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
say "manual page formats without warnings"

# Root is told that lintian prefers not to run as root; that is no finding.
lintian --tag-display-limit 0 --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian reports errors"
}
grep -v 'running with root privileges' "$work/lintian.log" || true
say "lintian: no errors"

version=$("$unpacked/usr/bin/kelvaron" --version) || fail "the unpacked kelvaron --version failed"
[ "$version" = "kelvaron $package_version" ] ||
  fail "the unpacked kelvaron says \"$version\", the package is $package_version"
say "unpacked program: $version"
XDG_CONFIG_HOME=$work/config TEMP=$work "$unpacked/usr/bin/kelvaron" generate --sample \
  --output "$work/roster.xls" --picture "$work/roster.png" || fail "the unpacked program cannot generate"
[ -s "$work/roster.xls" ] && [ -s "$work/roster.png" ] || fail "the unpacked program wrote nothing"
say "PASSED"
