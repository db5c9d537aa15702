#!/usr/bin/env bash
# The Debian package as a user meets it, run as root in a clean root of the release it was built on:
# `apt install ./…deb` finds every dependency, the program starts from its menu entry and shows its panel
# on an X server, and removing the package leaves none of its files.
# Usage: install_and_start.sh PACKAGE
set -euo pipefail
package=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

apt-get update -qq
apt-get install -y -qq --no-install-recommends "$package" >/dev/null
horalune --version | grep -q '^Horalune ' || fail "horalune --version: $(horalune --version)"
entry=/usr/share/applications/app.horalune.Horalune.desktop
[ -s "$entry" ] || fail "no menu entry at $entry"

# Only now the means of looking at it: an X server and xdotool (the package must not need them).
apt-get install -y -qq --no-install-recommends xvfb xdotool >/dev/null
work=$(mktemp -d)
program=
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -u "$display_fd" display_number
trap 'kill $program $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# The menu entry's command, its field codes dropped as a launcher without files does.
command=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ %[a-zA-Z]//g')
mkdir -p "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
env DISPLAY=":$display_number" HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_RUNTIME_DIR="$work/runtime" sh -c "exec $command" >"$work/output" 2>&1 &
program=$!
for _ in $(seq 100); do
    DISPLAY=":$display_number" xdotool search --onlyvisible --name '^Horalune Panel$' >/dev/null 2>&1 && break
    kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$work/output")"
    sleep 0.1
done
DISPLAY=":$display_number" xdotool search --onlyvisible --name '^Horalune Panel$' >/dev/null \
    || fail "no panel within 10 s: $(cat "$work/output")"
kill "$program"
wait "$program" 2>/dev/null || true

apt-get remove --purge -y -qq horalune >/dev/null
! dpkg-query -W -f='${Status}' horalune 2>/dev/null | grep -q 'install ok installed' || fail "still installed"
for path in /usr/bin/horalune /usr/libexec/horalune "$entry"; do
    [ ! -e "$path" ] || fail "left after removal: $path"
done
echo "installed, started from the menu entry and removed: $(basename "$package")"
