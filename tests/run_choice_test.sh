#!/usr/bin/env bash
# The test run's choice of steps (scripts/test.sh's options, scripts/common.sh's
# choose_steps): which steps each choice runs, in the run's order, and that a choice it
# cannot follow fails at once, before anything is installed or built, naming the steps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
failures=0
. "$root/scripts/common.sh"

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

all="windows reproducible debian-13 web memcheck release asan fuzz no-x lint system-glui package"
# Options, and the steps they choose ("fails" when they choose none but fail).
cases=(
  "|$all"
  "--only lint|lint"
  "--only lint web|web lint"
  "--only lint --only web|web lint"
  "--pre-push|web release asan lint" # in the run's order, whatever order it is written in
  "--pre-push --skip web|release asan lint"
  "--skip package reproducible|windows debian-13 web memcheck release asan fuzz no-x lint system-glui"
  "--only lint asan --skip lint|asan"
  "--only|fails"
  "--only --skip lint|fails"
  "--skip|fails"
  "lint|fails"
  "--only lnt|fails"
  "--only Lint|fails"
  "--fast|fails"
  "--only lint --skip lint|fails"
)
for c in "${cases[@]}"; do
  options=${c%%|*} want=${c#*|}
  # shellcheck disable=SC2086 # the options are words
  got=$(choose_steps $options 2>/dev/null && echo "${chosen_steps[*]}") || got=fails
  [ "$got" = "$want" ] || fail "\"$options\" chooses \"$got\", not \"$want\""
done

# --list names every step, once, in the run's order, with what it is.
listed=$("$root/scripts/test.sh" --list) || fail "--list fails"
[ "$(awk '{print $1}' <<<"$listed" | tr '\n' ' ')" = "$all " ] ||
  fail "--list names$(echo; echo "$listed")"
grep -q '^lint  *code health$' <<<"$listed" || fail "--list does not say what lint is"

# A name the run does not know stops it at once, with the names it knows; an option it
# does not know, too.
for options in "--only lint nosuch" "--skip" "--pre-push=5"; do
  status=0
  # shellcheck disable=SC2086 # the options are words
  output=$("$root/scripts/test.sh" $options 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "\"$options\": status $status, not 2; its output:$(echo; echo "$output")"
  for name in $all; do
    grep -q "^$name " <<<"$output" || fail "\"$options\": the steps' names are not listed ($name)"
  done
  if grep -q 'Installing\|Build files' <<<"$output"; then
    fail "\"$options\": went on to install or configure"
  fi
done

# Every step the run can choose is one it runs: a name in the list that no step of
# scripts/test.sh carries would be chosen and silently not run.
for name in $all; do
  grep -qE "^ *(begin|in_front) $name " "$root/scripts/test.sh" ||
    fail "scripts/test.sh runs no step called $name"
done

[ "$failures" -eq 0 ] || exit 1
echo "Every choice of steps chose what it should"
