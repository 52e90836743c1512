#!/usr/bin/env bash
# Runs a command on a private X server of 1366 x 768 with a window manager,
# as a user's desktop would be, for looking at the program by hand or from a
# script. Not run by CI.
#   scripts/desktop.sh COMMAND [ARGS...]
# While COMMAND runs, DISPLAY names the server; `import -window root f.png`
# takes a screenshot and xdotool sends keys and clicks. The server and the
# window manager end with the command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --desktop >/dev/null
display=""
for n in $(seq 70 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "desktop: no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
unset QT_QPA_PLATFORM
"$@"
