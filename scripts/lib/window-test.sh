# What the tests of the real cont on a virtual display share; sourced, not
# run. After `window_test NAME BUILD_DIR TOOL...` the script has:
#   $build, $make_demo, $cont, $replay   the built programs (each checked)
#   $work                                a scratch folder, removed at exit
#   $cont_pid                            set it to the cont it starts: killed at exit
#   DISPLAY                              a fresh Xvfb of its own, SDL_AUDIODRIVER=dummy
#   check DESCRIPTION COMMAND...         runs COMMAND, prints ok/FAILED, counts $failures
#   finish                               exits 1 with a count when a check failed
# TOOL... are the commands the script needs besides Xvfb.

window_test() {
  test_name=$1
  build=${2:?usage: scripts/$test_name BUILD_DIR}
  shift 2
  build=$(cd "$build" && pwd)
  make_demo=$build/tools/make-demo
  cont=$build/host/cont
  replay=$build/host/cont-replay
  for program in "$make_demo" "$cont" "$replay"; do
    [ -x "$program" ] || { echo "$test_name: $program is not built" >&2; exit 2; }
  done
  for tool in Xvfb "$@"; do
    command -v "$tool" >/dev/null || { echo "$test_name: $tool is not installed" >&2; exit 2; }
  done

  work=$(mktemp -d)
  xvfb_pid=
  cont_pid=
  failures=0
  trap window_test_cleanup EXIT
  start_display "${screen_w:-1024}x${screen_h:-768}"
  export SDL_AUDIODRIVER=dummy
  # None of the user's own options: no CONT_OPTIONS, no options file.
  unset CONT_OPTIONS
  export XDG_CONFIG_HOME=$work/config
}

window_test_cleanup() {
  [ -n "$cont_pid" ] && kill -KILL "$cont_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}

# A display of our own; Xvfb picks a free number and tells it on fd 3.
# Left to itself the server resets whenever its last client leaves, and a
# client that connects during the reset is dropped: the tests' xdotool
# calls and the runs of cont come and go one after another, so now and
# then cont would find no display. -noreset keeps one server generation.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$test_name: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
}

check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$test_name: $failures check(s) failed"
    exit 1
  fi
  echo "$test_name: all checks passed"
}
