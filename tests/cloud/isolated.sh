#!/bin/sh
# isolated.sh keyring|none COMMAND...: runs a test with a temporary HOME, either inside a
# private D-Bus session whose Secret Service is an unlocked gnome-keyring, or with no
# session bus at all (no secret service). No real keyring or settings file is touched.
set -eu
mode=$1; shift
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
if [ "$mode" = keyring ]; then
    export TESSORY_TEST_KEYRING=1
    dbus-run-session -- sh -c 'echo -n test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"' sh "$@"
else
    unset TESSORY_TEST_KEYRING
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus"
    "$@"
fi
