#!/usr/bin/env bash
# Runs a command on the X display of $DISPLAY (an xvfb-run server) with the openbox window
# manager up, so that focus, stacking and close boxes behave as on a desktop; the end-to-end
# tests are told to use that display. Exits with the command's status.
set -uo pipefail
ready=$(mktemp -u)
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  [ -e "$ready" ] && break
  sleep 0.05
done
if [ ! -e "$ready" ]; then
  echo "openbox did not start on $DISPLAY" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
rm -f "$ready"
MD_E2E_DISPLAY="$DISPLAY" "$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
