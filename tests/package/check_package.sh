#!/bin/sh
# check_package.sh BUILD_DIR VERSION APP_ID: makes the package of BUILD_DIR with CPack and
# checks it (tests/package/CMakeLists.txt). Every failure names what was missing.
set -eu
build=$1 version=$2 id=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$out/tessory_${version}_amd64.deb
[ -f "$deb" ] || { ls "$out" >&2; fail "no $deb"; }

# The files, where the desktop looks for them.
dpkg-deb --contents "$deb" | awk '{print $6}' >"$out/contents"
expect="./usr/bin/Tessory ./usr/bin/tessory-calc ./usr/bin/tessory-import ./usr/bin/tessory-export
./usr/lib/tessory/libApp.so ./usr/lib/tessory/tessory_print.so
./usr/share/applications/$id.desktop
./usr/share/metainfo/$id.metainfo.xml
./usr/share/mime/packages/$id.xml"
for size in 16 24 32 48 64 128 256 512; do
    expect="$expect ./usr/share/icons/hicolor/${size}x$size/apps/$id.png"
    expect="$expect ./usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-tessory-store.png"
done
for path in $expect; do
    grep -qx "$path" "$out/contents" || fail "the package lacks $path"
done
# Nothing of the build tree or the tests travels along.
if grep -E 'tst_|bench_|tessory-screenshot|/include/|\.a$' "$out/contents"; then
    fail "the package holds files that are not the program's"
fi

# Dependencies: the libraries dpkg-shlibdeps found, and what no linker line shows.
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6quick6 libsqlite3-0 qml6-module-qtquick-controls \
    qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtqml-workerscript \
    qt6-qpa-plugins fonts-noto-cjk fonts-noto-color-emoji; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$pkg\b" || fail "Depends lacks $pkg: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
# Removing the package keeps the user's data: the only maintainer scripts are the ones CPack
# writes for a library under /usr/lib, which run ldconfig and nothing else.
mkdir "$out/control"
dpkg-deb -e "$deb" "$out/control"
for script in preinst postinst prerm postrm; do
    [ -f "$out/control/$script" ] || continue
    other=$(grep -vE '^(#!/bin/sh|set -e|if \[ "\$1" = "[a-z]+" \]; then|[[:space:]]*ldconfig|fi|)$' "$out/control/$script" || true)
    [ -z "$other" ] || fail "$script does more than ldconfig: $other"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx "StartupWMClass=Tessory" "$root/usr/share/applications/$id.desktop" || fail "StartupWMClass"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$out/as.log" 2>&1 \
    || { cat "$out/as.log" >&2; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "release $version"

# The file type, compiled as the desktop compiles it: a name that ends in .vesk, and an
# SQLite file carrying the store's application id.
mkdir -p "$out/mime/packages"
cp "$root/usr/share/mime/packages/$id.xml" "$out/mime/packages/"
update-mime-database "$out/mime" || fail "update-mime-database"
grep -q 'application/x-tessory-store:\*\.vesk' "$out/mime/globs2" || fail "no *.vesk glob"
grep -aq 'application/x-tessory-store' "$out/mime/magic" || fail "no magic"

# The programs run from the unpacked tree, with no library path but their own.
readelf -d "$root/usr/bin/Tessory" | grep -q 'R.*PATH.*\[\$ORIGIN/\.\./lib/tessory\]' \
    || fail "the launcher's RUNPATH is not \$ORIGIN/../lib/tessory: $(readelf -d "$root/usr/bin/Tessory" | grep PATH)"
request='{"op":"pillars","moment":"2024-02-10 12:00:00"}'
packaged=$(printf '%s\n' "$request" | env -u LD_LIBRARY_PATH "$root/usr/bin/tessory-calc")
built=$(printf '%s\n' "$request" | "$build/bin/tessory-calc")
[ -n "$packaged" ] && [ "$packaged" = "$built" ] || fail "packaged tessory-calc answered '$packaged', the build's '$built'"
# The window, offscreen, to its first frame: App and its QML module load from the package.
first=$(cd "$out" && TESSORY_EXIT_AFTER_FIRST_FRAME=1 env -u LD_LIBRARY_PATH -u QML_IMPORT_PATH -u QML2_IMPORT_PATH \
    timeout 120 "$root/usr/bin/Tessory" 2>"$out/tessory.err") || { cat "$out/tessory.err" >&2; fail "packaged Tessory did not start"; }
[ "$first" = "first-frame" ] || { cat "$out/tessory.err" >&2; fail "packaged Tessory printed '$first'"; }
echo "package ok: $(du -k "$deb" | cut -f1) KiB"
