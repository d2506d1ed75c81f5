#!/usr/bin/env python3
"""Fails when a file under app/ includes one from a higher layer.

Layers, lowest first; a file may include its own layer and any below it:
  utils < model < store < service (all of app/service/**) < providers
        < main (app/main, app/main_navi, app/pages, app/components, app/main.*)

Only quoted includes (#include "...") are read. An include is resolved as the compiler
would find it: beside the including file first, then under the include roots of the
targets (app/, app/utils, app/model, app/store, app/service, app/providers, app/main).
Includes that resolve to no file under app/ (Qt, system, generated headers) are skipped.

Usage: check-layers.py [ROOT]   (ROOT holds app/; default: the repository of this script)
Exit status 0 when every include points down or sideways, 1 when one points up.
"""

import os
import re
import sys

LAYERS = ["utils", "model", "store", "service", "providers", "main"]
TOP_LEVEL = {"main_navi": "main", "pages": "main", "components": "main"}
INCLUDE_ROOTS = ["", "utils", "model", "store", "service", "providers", "main"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(app_dir, path):
    """The layer of a file under app_dir, or None for a file outside every layer."""
    rel = os.path.relpath(path, app_dir).replace(os.sep, "/")
    first = rel.split("/", 1)[0]
    if "/" not in rel:  # app/main.cpp, app/main.h: the start-up code
        return "main"
    if first in LAYERS:
        return first
    return TOP_LEVEL.get(first)


def resolve(app_dir, including, name):
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(app_dir, root, name) for root in INCLUDE_ROOTS]
    for c in candidates:
        if os.path.isfile(c):
            return os.path.normpath(c)
    return None


def check(root):
    app_dir = os.path.join(root, "app")
    if not os.path.isdir(app_dir):
        print(f"check-layers: no app/ folder under {root}", file=sys.stderr)
        return 2
    offences = []
    checked = 0
    for dirpath, dirnames, filenames in os.walk(app_dir):
        dirnames.sort()
        for filename in sorted(filenames):
            if not filename.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, filename)
            own = layer_of(app_dir, path)
            if own is None:
                continue
            checked += 1
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(app_dir, path, m.group(1))
                    if target is None or not target.startswith(app_dir + os.sep):
                        continue
                    theirs = layer_of(app_dir, target)
                    if theirs is None or LAYERS.index(theirs) <= LAYERS.index(own):
                        continue
                    offences.append((os.path.relpath(path, root), number, m.group(1),
                                     os.path.relpath(target, root), own, theirs))
    for path, number, name, target, own, theirs in offences:
        print(f'{path}:{number}: #include "{name}" ({target}): {own} includes {theirs}, a higher layer')
    if offences:
        print(f"check-layers: {len(offences)} include(s) point up, in {checked} files checked")
        return 1
    print(f"check-layers: {checked} files, every include points down")
    return 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(check(os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, ".."))))
