#!/bin/sh
# The layer check on a tiny tree: one include pointing down (model/ok.h → utils/low.h) and
# one pointing up (utils/bad.h → model/ok.h). The check must fail naming exactly the second,
# and pass once that file is gone, so it can neither pass nor fail regardless of the tree.
set -u
check="$1"
fixture="$2"
fail() { echo "FAIL: $*"; exit 1; }

out=$(python3 "$check" "$fixture"); rc=$?
echo "$out"
[ "$rc" -eq 1 ] || fail "expected exit status 1 on the forbidden include, got $rc"
echo "$out" | grep -qF 'app/utils/bad.h:3: #include "model/ok.h" (app/model/ok.h): utils includes model' \
    || fail "the forbidden include is not named with its line and both layers"
[ "$(echo "$out" | grep -c ': #include ')" -eq 1 ] || fail "more than the one forbidden include is named"

tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
cp -R "$fixture/app" "$tmp/app"
rm "$tmp/app/utils/bad.h"
out=$(python3 "$check" "$tmp"); rc=$?
echo "$out"
[ "$rc" -eq 0 ] || fail "expected exit status 0 with only the allowed include, got $rc"
echo "PASS"
