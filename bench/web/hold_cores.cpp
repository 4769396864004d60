// Loaded into the browser (LD_PRELOAD) by scripts/bench-web.sh: keeps every thread of it
// on the cores the benchmark was given, and tells it that those are all the cores there
// are. SwiftShader starts one drawing thread per core it is told of and pins the k-th to
// the machine's k-th core, whatever affinity the process was started with, so under
// `taskset -c 4,5` on a larger machine its threads would run on cores 0 and 1, beside
// whatever else runs there. A cpuset would hold them as well, where one can be made; this
// needs no rights. Here a pin to the machine's k-th core becomes a pin to the k-th given
// core (counting round), and the count of cores is the count given.
//   TAVREL_HELD_CORES=2,3 (or 2-3; the cores the process starts on when unset)

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>

namespace {

cpu_set_t given;
int givenCount;

// A list as taskset and /proc's Cpus_allowed_list write it: "2,3", "4-7,9".
void readList(const char *list) {
  CPU_ZERO(&given);
  while (*list) {
    char *end = nullptr;
    const long first = std::strtol(list, &end, 10);
    long last = first;
    if (end == list)
      return;
    if (*end == '-')
      last = std::strtol(end + 1, &end, 10);
    for (long core = first; core <= last && core < CPU_SETSIZE; ++core)
      if (core >= 0)
        CPU_SET(static_cast<int>(core), &given);
    list = *end == ',' ? end + 1 : end;
  }
}

// The set a pin to the cores in `asked` becomes: the k-th given core for each core k.
cpu_set_t held(const cpu_set_t *asked, std::size_t size) {
  int cores[CPU_SETSIZE];
  int n = 0;
  for (int core = 0; core < CPU_SETSIZE; ++core)
    if (CPU_ISSET(core, &given))
      cores[n++] = core;
  cpu_set_t result;
  CPU_ZERO(&result);
  const int asking = static_cast<int>(size * 8 < CPU_SETSIZE ? size * 8 : CPU_SETSIZE);
  for (int core = 0; core < asking; ++core)
    if (CPU_ISSET_S(core, size, asked))
      CPU_SET(cores[core % n], &result);
  return CPU_COUNT(&result) ? result : given;
}

// Read once as the library loads, before the process starts any thread of its own.
__attribute__((constructor)) void start() {
  const char *list = std::getenv("TAVREL_HELD_CORES");
  if (list)
    readList(list);
  if (!list || CPU_COUNT(&given) == 0)
    sched_getaffinity(0, sizeof given, &given);
  givenCount = CPU_COUNT(&given);
}

template <typename Function> Function next(const char *name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// glibc declares these with reserved parameter names, which are not repeated here.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

int sched_setaffinity(pid_t pid, std::size_t size, const cpu_set_t *mask) {
  const cpu_set_t set = held(mask, size);
  return static_cast<int>(syscall(SYS_sched_setaffinity, pid, sizeof set, &set));
}

int pthread_setaffinity_np(pthread_t thread, std::size_t size, const cpu_set_t *mask) {
  using Set = int (*)(pthread_t, std::size_t, const cpu_set_t *);
  static const auto real = next<Set>("pthread_setaffinity_np");
  const cpu_set_t set = held(mask, size);
  return real(thread, sizeof set, &set);
}

long sysconf(int name) {
  using Query = long (*)(int);
  static const auto real = next<Query>("sysconf");
  if (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF)
    return givenCount;
  return real(name);
}

int get_nprocs() { return givenCount; }
int get_nprocs_conf() { return givenCount; }

} // extern "C"
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
