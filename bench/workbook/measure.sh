# Sourced by the workbook benchmarks. measure COMMAND...: runs the command
# $runs times (output thrown away) and prints the smallest elapsed time (s)
# and the largest peak RSS (KB); returns 1 when a run fails.
measure() {
  local best=999999 peak=0 t m figures
  figures=$(mktemp)
  for _ in $(seq "$runs"); do
    if ! /usr/bin/time -f "%e %M" -o "$figures" "$@" >/dev/null 2>&1; then
      rm -f "$figures"
      return 1
    fi
    read -r t m <"$figures"
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
    peak=$(( m > peak ? m : peak ))
  done
  rm -f "$figures"
  echo "$best $peak"
}
