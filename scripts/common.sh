# shellcheck shell=bash disable=SC2034 # the package lists are for the scripts that source this
# Sourced by the project's scripts: what the program and its tests need from Debian,
# and how to get it.

# To build and run the program, and to run it on a private X server when there is no
# display; with ATK's bridge to the accessibility bus (its headers, found by pkg-config).
run_packages=(g++ cmake ninja-build libglut-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth imagemagick xdotool pkgconf libatk-bridge2.0-dev)
# On top of those, to build and run the tests, the fuzz targets and the benchmarks, and to
# check the code's health (rsvg-convert draws the icon again for its test; the screen
# reader's test has a client on the accessibility bus, in a D-Bus session of its own).
test_packages=(libgtest-dev libbenchmark-dev libx11-dev libxtst-dev libpng-dev clang
  libclang-rt-14-dev clang-format clang-tidy shellcheck valgrind librsvg2-bin
  openbox libatspi2.0-dev at-spi2-core dbus-daemon dbus-bin)
# To make the Debian packages and check them: dpkg-buildpackage and debhelper, lintian and
# appstreamcli, and the tools that build and test them in fresh Debian systems.
package_packages=(dpkg-dev debhelper lintian appstream)
system_check_packages=(mmdebstrap sbuild autopkgtest uidmap python3)

# The steps of scripts/test.sh by name, in the order it starts them, each with what it
# is; and the set worth running before a push (about five minutes on two cores): the
# code's health, both builds' tests and the web page, the checks a change breaks most.
run_steps=(windows reproducible debian-13 web memcheck release asan fuzz no-x lint system-glui package)
declare -A step_titles=(
  [windows]="the Windows build under Wine"
  [reproducible]="reproducible downloads"
  [debian-13]="the program on Debian 13"
  [web]="the web page in headless Chromium"
  [memcheck]="memcheck of the release build"
  [release]="tests of the release build"
  [asan]="tests of the sanitizer build"
  [fuzz]="fuzzing"
  [no-x]="the program built with GLUT alone, no window system of its own"
  [lint]="code health"
  [system-glui]="the program against an installed GLUI"
  [package]="the Debian packages"
)
pre_push_steps=(lint release asan web)

# choose_steps ARGUMENT...: the steps that scripts/test.sh's options choose, into
# chosen_steps, in the run's order: all of them without options; --only STEP... those
# alone, --pre-push the pre-push set, --skip STEP... all (or those) but these. With --list
# listing is true and nothing else is asked. A word it does not know fails, with the
# steps' names.
choose_steps() {
  local word name mode="" waiting=""
  local -A only=() skip=()
  listing=false chosen_steps=()
  for word in "$@" --end; do
    if [ -n "$waiting" ] && [[ $word == -* ]]; then
      choose_steps_error "$waiting names no step"
      return 1
    fi
    case $word in
      --end) ;;
      --list) listing=true mode= ;;
      --only | --skip) mode=${word#--} waiting=$word ;;
      --pre-push)
        mode=
        for name in "${pre_push_steps[@]}"; do only[$name]=1; done
        ;;
      -*) choose_steps_error "Unknown option $word"; return 1 ;;
      *)
        if [ -z "$mode" ]; then
          choose_steps_error "$word: a step's name comes after --only or --skip"
          return 1
        elif [ -z "${step_titles[$word]+known}" ]; then
          choose_steps_error "No step is called $word"
          return 1
        fi
        if [ "$mode" = only ]; then only[$word]=1; else skip[$word]=1; fi
        waiting=
        ;;
    esac
  done
  for name in "${run_steps[@]}"; do
    if { [ ${#only[@]} -eq 0 ] || [ -n "${only[$name]:-}" ]; } && [ -z "${skip[$name]:-}" ]; then
      chosen_steps+=("$name")
    fi
  done
  if [ ${#chosen_steps[@]} -eq 0 ] && ! $listing; then
    choose_steps_error "No step is left to run"
    return 1
  fi
}

choose_steps_error() {
  echo "$1" >&2
  echo "Usage: scripts/test.sh [--list] [--pre-push] [--only STEP...] [--skip STEP...]" >&2
  list_steps >&2
}

# list_steps: each step's name and what it is, in the run's order.
list_steps() {
  local name
  for name in "${run_steps[@]}"; do
    printf '%-13s %s\n' "$name" "${step_titles[$name]}"
  done
}

# chosen STEP: whether choose_steps chose the step.
chosen() {
  local name
  for name in "${chosen_steps[@]}"; do
    [ "$name" = "$1" ] && return 0
  done
  return 1
}

# Runs a command as root: directly when root already, otherwise through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Runs apt-get as root, without questions. While another apt-get or an unattended upgrade
# holds the package manager's lock it waits for it: dpkg's lock through apt's own timeout,
# and the package lists' lock, which apt-get update does not wait for, by trying again.
apt_get() {
  local try errors
  errors=$(mktemp)
  for try in $(seq 60); do
    if as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 \
      "$@" 2>"$errors"; then
      rm -f "$errors"
      return 0
    fi
    grep -q 'Could not get lock\|Unable to lock' "$errors" || break
    [ "$try" -eq 1 ] && echo "Waiting for another package manager to finish" >&2
    sleep 10
  done
  cat "$errors" >&2
  rm -f "$errors"
  return 1
}

# Installs whichever of the given Debian packages are missing.
install_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! command -v apt-get >/dev/null; then
    echo "This needs Debian's packages: ${missing[*]}" >&2
    return 1
  fi
  echo "Installing ${missing[*]}"
  apt_get update
  apt_get install --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures a preset of CMakePresets.json and prints the folder it builds in, as CMake
# says when it has written it; the build's programs are in its bin/.
build_dir() {
  local output dir
  output=$(cmake --preset "$1") || { echo "$output" >&2; return 1; }
  dir=$(sed -n 's/^-- Build files have been written to: //p' <<<"$output")
  [ -n "$dir" ] || { echo "$output" >&2; echo "CMake named no build folder for $1" >&2; return 1; }
  echo "$dir"
}

# copy_tracked_files FOLDER: copies the files git tracks, as the work tree has them, into
# FOLDER: the sources without the builds, for a fresh system to build.
copy_tracked_files() {
  mkdir -p "$1"
  git ls-files -z | tar --null -T - -c | tar -x -C "$1"
}

# The one time every download is stamped with, so that all builds of a release agree,
# from a git checkout or from the source tarball alike: SOURCE_DATE_EPOCH when it is
# given, else the date of data/changelog's newest entry (the release's, which
# debian/changelog's newest entry shares).
stamp_with_release_date() {
  [ -n "${SOURCE_DATE_EPOCH:-}" ] && return 0
  SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' data/changelog | head -n 1)" +%s)
  export SOURCE_DATE_EPOCH
}

# Runs a command on a private virtual X server that is started for it and stopped after.
on_private_display() {
  scripts/private-display.sh "$@"
}

# The steps of a run (scripts/test.sh), beside each other or one after another, each with
# its output in a log and in a process group of its own, so that everything it starts can
# be ended with it: when the run ends, by success, failure or interrupt, end_jobs ends
# each step still running, and what has left its group (a Wine server, which detaches; a
# browser, which puppeteer starts in a group of its own): every process that carries the
# run's mark in its environment. Then it stops the Wine servers of prefixes under the
# run's temporary folder, which every step's mktemp uses, and takes down mounts left
# there. A step that fails is named at the end with the end of its log, and fails the run.
job_names=() job_logs=() job_pids=() failed_steps=()
job_waited=() # each job's status once waited for, empty until then
job_root=

# start_jobs: the run's temporary folder and mark; its steps end when it ends.
start_jobs() {
  job_root=$(mktemp -d "${TMPDIR:-/tmp}/tavrel-run.XXXXXX")
  export TMPDIR=$job_root
  trap end_jobs EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'echo "The run stopped where this failed: $BASH_COMMAND" >&2' ERR
}

# start_job NAME LOG COMMAND...: runs the command in the background in a process group of
# its own (job control, for that moment), its output in LOG.
start_job() {
  local name=$1 log=$2
  shift 2
  : >"$log" # there before the job opens it, for a step's tail to follow from the start
  set -m
  TAVREL_RUN_MARK=$job_root "$@" >"$log" 2>&1 &
  job_pids+=("$!")
  set +m
  job_names+=("$name") job_logs+=("$log") job_waited+=("")
}

# wait_job INDEX: waits for a job and notes its status, and a failure.
wait_job() {
  local status=0
  wait "${job_pids[$1]}" || status=$?
  job_waited[$1]=$status
  [ "$status" -eq 0 ] || failed_steps+=("${job_names[$1]} (status $status):${job_logs[$1]}")
}

# step NAME LOG COMMAND...: runs the command as a job and waits for it, its output shown
# as it comes.
step() {
  echo "== $1"
  start_job "$@"
  local last=$((${#job_pids[@]} - 1))
  tail -n +1 -f --pid="${job_pids[last]}" "${job_logs[last]}" &
  wait_job "$last"
  wait "$!" || true
}

# wait_jobs: waits for each job in the order they were started and shows its log.
wait_jobs() {
  local i
  for i in "${!job_pids[@]}"; do
    [ -n "${job_waited[i]}" ] && continue
    wait_job "$i"
    echo "== ${job_names[i]}"
    cat "${job_logs[i]}"
  done
}

# report_steps: names each failed step with the end of its log; fails if any failed.
report_steps() {
  local failed
  [ ${#failed_steps[@]} -eq 0 ] && return 0
  for failed in "${failed_steps[@]}"; do
    echo "== FAILED: ${failed%:*}; the end of its log, ${failed##*:}:" >&2
    tail -n 25 "${failed##*:}" >&2
  done
  failed_steps=()
  return 1
}

# The processes that carry the run's mark in their environment, and the process groups
# of its steps that still hold a process.
run_leftovers() {
  local pid
  grep -lzxF "TAVREL_RUN_MARK=$job_root" /proc/[0-9]*/environ 2>/dev/null |
    sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true
  for pid in "${job_pids[@]}"; do
    kill -0 -- "-$pid" 2>/dev/null && echo "-$pid"
  done
  return 0
}

# still_running PID: whether the process runs, not ended and only waiting to be waited for.
still_running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}

# end_jobs: ends whatever the run's steps left running (the trap of start_jobs).
end_jobs() {
  local status=$? i prefix mount tries
  local -a left
  trap - EXIT INT TERM ERR
  set +e # everything is tried, whatever fails
  for i in "${!job_pids[@]}"; do
    [ -n "${job_waited[i]}" ] && continue
    if still_running "${job_pids[i]}"; then
      echo "== ended unfinished: ${job_names[i]}; the end of its log, ${job_logs[i]}:" >&2
      kill -TERM -- "-${job_pids[i]}" 2>/dev/null || true
    else
      wait_job "$i"
      echo "== ${job_names[i]}, ended before the run, status ${job_waited[i]}; the end of" \
        "its log, ${job_logs[i]}:" >&2
    fi
    tail -n 10 "${job_logs[i]}" >&2
  done
  for prefix in "$job_root"/tavrel-wine.*; do
    if [ -d "$prefix" ] && command -v wineserver >/dev/null; then
      WINEPREFIX=$prefix timeout 20 wineserver -k 2>/dev/null || true
    fi
  done
  # The steps' own clean-up (their traps, puppeteer ending its browser) gets two seconds,
  # what is left after it five more, and then it is killed.
  for tries in $(seq 40); do
    mapfile -t left < <(run_leftovers)
    [ ${#left[@]} -eq 0 ] && break
    if [ "$tries" -eq 8 ]; then
      echo "Ending what the run left behind: $(ps -o pid=,args= -p "${left[*]#-}" | tr '\n' ';')" >&2
      kill -TERM -- "${left[@]}" 2>/dev/null || true
    elif [ "$tries" -eq 28 ]; then
      echo "Killing what the run left behind: ${left[*]}" >&2
      kill -KILL -- "${left[@]}" 2>/dev/null || true
    fi
    sleep 0.25
  done
  # Mounts left in the run's folder (a system made for a check) go before the folder.
  findmnt -rn -o TARGET | { grep -F "$job_root/" || true; } | sort -r | while read -r mount; do
    as_root umount -l "$mount" || true
  done
  rm -rf --one-file-system "$job_root" 2>/dev/null || as_root rm -rf --one-file-system "$job_root"
  [ "$status" -ne 0 ] || report_steps || status=1
  exit "$status"
}
