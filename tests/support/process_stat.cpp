#include "process_stat.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

std::optional<ProcessStat> processStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may itself hold spaces and parentheses: it ends at the last
  // ')'. The fields after it are space-separated, from the state on (the third field of
  // proc(5)).
  const std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos)
    return std::nullopt;
  std::istringstream rest(stat.substr(nameEnd + 1));
  std::vector<std::string> fields{std::istream_iterator<std::string>(rest),
                                  std::istream_iterator<std::string>()};
  constexpr std::size_t parent = 1, utime = 11, stime = 12; // proc(5)'s 4th, 14th and 15th
  if (fields.size() <= stime)
    return std::nullopt;
  ProcessStat s;
  s.parent = static_cast<pid_t>(std::stol(fields[parent]));
  s.cpuSeconds = (std::stod(fields[utime]) + std::stod(fields[stime])) /
                 static_cast<double>(sysconf(_SC_CLK_TCK));
  return s;
}

std::optional<double> runSeconds(pid_t pid) {
  std::error_code error;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
  if (error)
    return std::nullopt;
  double nanoseconds = 0;
  bool any = false;
  for (const auto &task : tasks) {
    std::ifstream in(task.path() / "schedstat");
    double onCpu = 0; // the first field: time spent running
    if (in >> onCpu) {
      nanoseconds += onCpu;
      any = true;
    }
  }
  if (!any)
    return std::nullopt;
  return nanoseconds / 1e9;
}
