#!/usr/bin/env bash
# with-xvfb.sh SHOT_DIR COMMAND [ARGS...]: runs the command on a virtual screen of its own (a free display
# that Xvfb picks itself). A program under test asks for a screenshot by creating SHOT_DIR/NAME.request
# (ZENTU_SCREENSHOT_DIR tells it where); the screen is then written to SHOT_DIR/NAME.png and
# SHOT_DIR/NAME.done created. Exits with the command's code.
set -uo pipefail
shots=$1
shift
mkdir -p "$shots"
rm -f "$shots"/*.request "$shots"/*.done
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n1 "$display_file")
rm -f "$display_file"
if [ -z "$display" ]; then
  echo "Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display" ZENTU_SCREENSHOT_DIR="$shots"
"$@" &
child=$!
while kill -0 "$child" 2>/dev/null; do
  for request in "$shots"/*.request; do
    [ -e "$request" ] || continue
    name=$(basename "$request" .request)
    import -window root "$shots/$name.png" || echo "screenshot $name failed" >&2
    rm -f "$request"
    touch "$shots/$name.done"
  done
  sleep 0.1
done
wait "$child"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
