#!/bin/sh
# Writes the zip archives of the zip reader's tests with Info-ZIP zip 3.0 (Debian 12 zip),
# a writer independent of ours: zip64.zip (-fz: ZIP64 end record, locator and extra
# fields; one part deflated, one stored), streamed.zip (written to a pipe, so the entry has
# a data descriptor and zeros in its local header) and encrypted.zip (-P: a traditional
# PKWARE password). The output is committed so the suite needs no zip.
set -e
cd "$(dirname "$0")"
work=$(mktemp -d)
printf '甲子乙丑丙寅丁卯 deflated part, deflated part, deflated part\n' > "$work/deflated.txt"
printf 'stored part\n' > "$work/stored.txt"
rm -f zip64.zip streamed.zip encrypted.zip
(cd "$work" && zip -q -X -fz zip64.zip deflated.txt && zip -q -X -0 -fz zip64.zip stored.txt)
mv "$work/zip64.zip" zip64.zip
cat "$work/deflated.txt" | zip -q -X - - | cat > streamed.zip
(cd "$work" && zip -q -X -P secret encrypted.zip stored.txt)
mv "$work/encrypted.zip" encrypted.zip
rm -rf "$work"
