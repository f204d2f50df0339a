# Sourced by the window tests: what every one of them does around its own
# steps. Set `test_name` (how messages start) before sourcing; the test sets
# `work`, and `form` and `host` once it has them.

# require_programs PROGRAM...: exits 77 (skipped) when one is not installed.
require_programs() {
  local program
  for program in "$@"; do
    if ! command -v "$program" >/dev/null; then
      echo "$test_name: $program is not installed (tools/bootstrap installs it); skipped"
      exit 77
    fi
  done
}

# start_host BUILD WORK [TIMEOUT_MS]: the host script in the background (the
# module ends after TIMEOUT_MS, 60 s unless given), its output in
# WORK/host.log; sets `host`.
start_host() {
  bash "$tools/demo/host" "$1" "$2" --timeout "${3:-60000}" >"$2/host.log" 2>&1 &
  host=$!
}

# fail MESSAGE: says why, keeps a screenshot of the window in WORK (or points
# to rules.png, the window before F3, when the window is gone already), ends
# the host and its module, shows the host's log and exits 1.
form=""
host=""
fail() {
  echo "$test_name: $*" >&2
  if [ -n "$form" ] && xs_screenshot "$form" "$work/failure.png"; then
    echo "$test_name: the window as it was: $work/failure.png" >&2
  else
    rm -f "$work/failure.png"
    if [ -f "$work/rules.png" ]; then echo "$test_name: the window before F3: $work/rules.png" >&2; fi
  fi
  if [ -n "$host" ]; then
    # orderhost (the host script's child) asks the module to end on SIGTERM.
    kill $(pgrep -P "$host") "$host" 2>/dev/null || true
    wait "$host" 2>/dev/null || true
    cat "$work/host.log" >&2
  fi
  exit 1
}
