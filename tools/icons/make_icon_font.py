#!/usr/bin/python3
"""Writes app/assets/fonts/tessory-icons.ttf: the glyphs of app/components/Icons.qml cut
from the Material Icons font, under the family name "Tessory Icons".

Why a copy of our own: the Debian package installs the same face as TTF, WOFF and WOFF2, and
Qt picks one of them by fontconfig's hash order -- on Debian 12 the WOFF2, whose Brotli
unpacking alone cost a tenth of the start-up. A family name no system font has makes the
choice ours, and the cut (about 40 of 2,188 glyphs) opens in next to no time. Windows and
macOS have no such package at all, so the bundled face is also the only one there.

Run it again after adding a code to Icons.qml (tests/app checks that every code has its
glyph). Needs python3-fonttools (Debian) and fonts-material-design-icons-iconfont.

    tools/icons/make_icon_font.py [source.ttf]
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
ICONS = ROOT / "app/components/Icons.qml"
TARGET = ROOT / "app/assets/fonts/tessory-icons.ttf"
FAMILY = "Tessory Icons"


def icon_codes():
    text = ICONS.read_text(encoding="utf-8")
    return sorted({int(code, 16) for code in re.findall(r'"\\u([0-9a-fA-F]{4})"', text)})


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    codes = icon_codes()
    options = subset.Options()
    options.layout_features = []  # names are mapped to code points in QML, not by ligatures
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 4:
            names.setName(FAMILY + " Regular", 4, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName("TessoryIcons-Regular", 6, record.platformID, record.platEncID, record.langID)
    TARGET.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(TARGET))
    print(f"{TARGET.relative_to(ROOT)}: {len(codes)} glyphs, {TARGET.stat().st_size} bytes")


if __name__ == "__main__":
    main()
