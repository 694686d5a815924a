#!/usr/bin/env bash
# own-display.sh COMMAND [ARGS...]: runs COMMAND on a virtual X server of its
# own, started for it and stopped after it (its screen OWN_DISPLAY_SCREEN,
# 1920x1080x24 unless set). Tests that type, click or move the
# pointer in their window run this way, so they can run beside other windowed
# tests: no other window can take their focus or move their pointer. Without
# Xvfb the command runs on the display it was given.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
xvfb=
child=
stop() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
  fi
  rm -rf "$dir"
}
# A stop request (ctest's time limit, Ctrl+C) goes to the command; the server
# goes when it has ended.
forward() {
  if [ -n "$child" ]; then
    kill -"$1" "$child" 2>/dev/null
  else
    stop
    exit 1
  fi
}
trap 'forward INT' INT
trap 'forward TERM' TERM
trap stop EXIT

# -displayfd: the server picks a free display itself (no race with other
# servers starting at the same time) and writes its number once it accepts
# clients. The test's preloads are the test's, not the server's.
env -u LD_PRELOAD Xvfb -displayfd 3 -screen 0 "${OWN_DISPLAY_SCREEN:-1920x1080x24}" -nolisten tcp \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 1 300); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "own-display.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "own-display.sh: Xvfb gave no display within 30 s" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset XAUTHORITY
"$@" &
child=$!
# wait returns early when a trapped signal arrives: wait again until the
# command has really ended.
while :; do
  wait "$child"
  status=$?
  kill -0 "$child" 2>/dev/null || break
done
stop
exit $status
