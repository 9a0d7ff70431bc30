# shellcheck shell=sh
# Sourced by the test scripts: `timed LABEL COMMAND...` runs the command and
# prints on stderr how long it took, and the processor time it and its
# children used (on a machine shared with other work the latter varies
# less). When VANTOREL_STEP_TIMES names a file (the test command sets it),
# the line is added there too, for the summary at the end. A failing
# command ends the script, as without `timed`.

# Sets timed_cpu_now to the seconds of processor time (user and system)
# of this shell's finished children. `times` must run in this shell, not in
# a subshell, so its output goes through a file.
timed_read_cpu() {
  times > "$timed_file"
  timed_cpu_now="$(sed -n 2p "$timed_file" |
    awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] }; print int(s) }')"
  rm -f "$timed_file"
}

timed_minutes() {
  printf '%3d min %02d s' $(($1 / 60)) $(($1 % 60))
}

timed() {
  timed_label="$1"
  shift
  timed_file="${TMPDIR:-/tmp}/vantorel-timed.$$"
  timed_started="$(date +%s)"
  timed_read_cpu
  timed_cpu_started="$timed_cpu_now"
  "$@"
  timed_seconds=$(($(date +%s) - timed_started))
  timed_read_cpu
  timed_cpu=$((timed_cpu_now - timed_cpu_started))
  timed_line="$(printf '%-52s %s   (CPU %s)' "$timed_label" "$(timed_minutes "$timed_seconds")" \
    "$(timed_minutes "$timed_cpu")")"
  echo "== $timed_line" >&2
  if [ -n "${VANTOREL_STEP_TIMES:-}" ]; then
    echo "$timed_line" >> "$VANTOREL_STEP_TIMES"
  fi
}
