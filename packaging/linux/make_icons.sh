#!/usr/bin/env bash
# Renders the hicolor icons the package installs (packaging/linux/icons/<size>/) from the
# screenshot scenes app-icon (the app) and store-file-icon (its backup files), each size
# drawn from the vector scene rather than scaled from a picture. Run after a build:
#   packaging/linux/make_icons.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=${1:-build}/bin/tessory-screenshot
[ -x "$tool" ] || { echo "build tessory-screenshot first" >&2; exit 1; }
for size in 16 24 32 48 64 128 256 512; do
    dir=packaging/linux/icons/$size
    mkdir -p "$dir"
    QT_QPA_PLATFORM=offscreen "$tool" app-icon "$dir/app.tessory.Tessory.png" \
        --width "$size" --height "$size" --transparent
    QT_QPA_PLATFORM=offscreen "$tool" store-file-icon "$dir/application-x-tessory-store.png" \
        --width "$size" --height "$size" --transparent
done
