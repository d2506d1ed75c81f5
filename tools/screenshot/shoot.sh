#!/usr/bin/env bash
# Renders every scene, light and dark, at 500 and 1200 px wide, into a folder (default
# screenshots/). Runs under Xvfb with OpenGL (Mesa), so shadows and effects show as
# on a desktop; the offscreen platform's software renderer draws no shader effects.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-screenshots}
mkdir -p "$out"
tool=build/bin/tessory-screenshot
[ -x "$tool" ] || { echo "build first: ./tessory.sh build" >&2; exit 1; }
for scene_file in tools/screenshot/scenes/*.qml; do
    scene=$(basename "$scene_file" .qml)
    case "$scene" in app-icon|store-file-icon|coin-up|coin-down|CoinFace|AccountStandIn) continue ;; esac
    for width in 500 1200; do
        for mode in light dark; do
            flag=""; [ "$mode" = dark ] && flag="--dark"
            xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb \
                "$tool" "$scene" "$out/$scene-$width-$mode.png" --width "$width" --height 800 --wait 1500 $flag \
                2>/dev/null || echo "failed: $scene $width $mode" >&2
        done
    done
done
ls "$out"
