#!/bin/sh
# Writes hs2.xlsx from hs2.csv with LibreOffice Calc (Debian 12 libreoffice-calc-nogui),
# which recognises the ISO date and the h:m time as date and time cells with its own formats
# and names the sheet after the file. The output is committed so the suite needs no soffice.
set -e
cd "$(dirname "$0")"
profile=$(mktemp -d)
soffice -env:UserInstallation=file://"$profile" --headless \
    --infilter="CSV:44,34,76,1" --convert-to xlsx hs2.csv --outdir "$profile/out"
mv "$profile/out/hs2.xlsx" libreoffice_hs2.xlsx
rm -rf "$profile"
