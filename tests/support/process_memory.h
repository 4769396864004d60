#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <unordered_map>

// The globals of a running program, read by name from outside the process: the address
// of each comes from the symbol table of the program's file, moved by where the process
// loaded it (its first mapping of that file in /proc/PID/maps), and the bytes from
// /proc/PID/mem. The kernel lets the program's parent read them (what Yama's
// ptrace_scope 1 allows); Program's processes are this process's children.
//
// A read is not atomic with the program's own writes: for a consistent snapshot of a
// value it changes, read while it is stopped (SIGSTOP) or has nothing to do.
class ProcessMemory {
public:
  // Reads the symbol table of the program file; throws std::runtime_error when there is
  // none (a stripped file) or it cannot be read.
  ProcessMemory(pid_t pid, const std::string &programPath);

  // The global's current value; throws when the program has no global of that name, its
  // size is not sizeof(T), or the process's memory cannot be read.
  template <class T> T read(const std::string &name) const {
    T value;
    read(name, &value, sizeof value);
    return value;
  }

  // The same, into raw bytes.
  void read(const std::string &name, void *into, std::size_t size) const;

private:
  struct Symbol {
    unsigned long address; // as linked, before the process's load base is added
    std::size_t size;
  };

  unsigned long loadBase() const;

  pid_t pid_;
  std::string path_;
  unsigned long linkedBase_ = 0; // the lowest loaded address as linked
  std::unordered_map<std::string, Symbol> symbols_;
};
