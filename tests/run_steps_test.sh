#!/usr/bin/env bash
# The test run's steps (scripts/common.sh, as scripts/test.sh uses them), in small runs of
# their own: a failed step fails the run and is named with the end of its log, and what
# the steps leave running, in their process groups or detached from them, is ended
# whichever way the run ends: at its end, by a command failing under set -e, or by a
# signal while steps still run.
# shellcheck disable=SC2016 # each run's body is expanded by the run's own shell
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
. "$root/scripts/common.sh" # still_running

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# run NAME BODY: runs BODY as a run of its own, as scripts/test.sh does after start_jobs;
# its status goes to $work/NAME.status, its output to $work/NAME.out. Each run's steps
# leave sleepers behind, their pids in $work/NAME.pids: one detached from their group
# (setsid), one in it, and one in it without the run's mark in its environment (env -i).
run() {
  local name=$1 body=$2 status=0
  : >"$work/$name.pids"
  mkdir "$work/$name"
  TMPDIR=$work/$name timeout -k 5 60 bash -c "set -euo pipefail; cd '$root'; . scripts/common.sh; start_jobs
    logs='$work'
    leave='setsid sleep 300 & echo \$! >>$work/$name.pids; sleep 300 & echo \$! >>$work/$name.pids; env -i sleep 300 & echo \$! >>$work/$name.pids'
    $body" >"$work/$name.out" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

# expect_ended NAME: none of the run's sleepers is left, nor its temporary folder.
expect_ended() {
  local pid
  while read -r pid; do
    if still_running "$pid"; then
      fail "$1: a process the run left, $pid ($(ps -o args= -p "$pid")), still runs"
      kill -KILL "$pid"
    fi
  done <"$work/$1.pids"
  [ -z "$(find "$work/$1" -maxdepth 1 -name 'tavrel-run.*')" ] || fail "$1: its folder is left"
}

# expect NAME STATUS TEXT...: the run ended with that status, its output holding each text.
expect() {
  local name=$1 status=$2 text
  shift 2
  [ "$(cat "$work/$name.status")" = "$status" ] ||
    fail "$name: status $(cat "$work/$name.status"), not $status; its output:$(echo; cat "$work/$name.out")"
  for text in "$@"; do
    grep -qF -- "$text" "$work/$name.out" || fail "$name: no \"$text\" in its output:$(echo; cat "$work/$name.out")"
  done
  expect_ended "$name"
}

# The runs go side by side, each with its own folder and mark; then each is looked at.
# A run whose steps all end, one of them failing: the run fails at its end.
run at-the-end '
  start_job "a passing step" "$logs/pass.log" sh -c "$leave; echo passed"
  start_job "a failing step" "$logs/fail.log" sh -c "echo its last words; exit 3"
  step "a failing step in the foreground" "$logs/fore.log" sh -c "$leave; echo in front; exit 4"
  wait_jobs
  report_steps || exit 1' &
# A command failing under set -e while steps still run: they are ended and named.
run set-e '
  start_job "a long step" "$logs/long.log" sh -c "$leave; echo under way; sleep 300"
  sleep 0.5
  false' &
# A step that ended with a failure before the run failed is still named so.
run failed-before '
  start_job "a quick failing step" "$logs/quick.log" sh -c "$leave; echo quick; exit 5"
  sleep 0.5
  false' &
# The run ended from outside while its steps run.
run by-signal '
  start_job "a step the signal ends" "$logs/signal.log" sh -c "$leave; echo started; sleep 300"
  sleep 0.5
  kill -TERM $$
  sleep 300 & wait $!' &
wait

expect at-the-end 1 "== FAILED: a failing step (status 3)" "its last words" \
  "== FAILED: a failing step in the foreground (status 4)" "in front"
grep -A1 -F "== FAILED: a failing step (status 3)" "$work/at-the-end.out" | grep -qF "its last words" ||
  fail "at-the-end: the failed step is not shown with the end of its log"
if grep -qF "== FAILED: a passing step" "$work/at-the-end.out"; then
  fail "at-the-end: the passing step is named as failed"
fi
expect set-e 1 "== ended unfinished: a long step" "under way"
expect failed-before 1 "a quick failing step, ended before the run, status 5" "quick"
expect by-signal 143 "== ended unfinished: a step the signal ends" "started"

[ "$failures" -eq 0 ] || exit 1
echo "Every run failed as it should and left nothing behind"
