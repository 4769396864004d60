#include "process_memory.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "process_stat.h"

namespace {

std::vector<char> contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record of the file at a byte offset, checked against the file's end.
template <class T> T at(const std::vector<char> &file, std::size_t offset) {
  if (offset > file.size() || file.size() - offset < sizeof(T))
    throw std::runtime_error("truncated ELF file");
  T value;
  std::memcpy(&value, file.data() + offset, sizeof value);
  return value;
}

// /proc/PID/maps names files by their resolved path.
std::string resolved(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? buffer : path;
}

const Elf64_Shdr *findSection(const std::vector<Elf64_Shdr> &sections, Elf64_Word type) {
  for (const Elf64_Shdr &section : sections)
    if (section.sh_type == type)
      return &section;
  return nullptr;
}

} // namespace

ProcessMemory::ProcessMemory(pid_t pid, const std::string &programPath)
    : pid_(pid), path_(resolved(programPath)) {
  // Where tracing is restricted (Yama's ptrace_scope 1, Ubuntu's default) a process may
  // read only its descendants' memory. Refusing anything but a child here keeps the
  // tests within that rule on a machine that does not enforce it.
  const std::optional<ProcessStat> stat = processStat(pid);
  if (!stat || stat->parent != getpid())
    throw std::runtime_error("process " + std::to_string(pid) + " is not this process's child");
  const std::vector<char> file = contents(path_);
  const auto header = at<Elf64_Ehdr>(file, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error(path_ + " is not a 64-bit ELF file");

  // The first loaded segment holds the start of the file; the process's first mapping
  // of the file is that segment, wherever the loader put it.
  bool loaded = false;
  for (std::size_t k = 0; k < header.e_phnum && !loaded; ++k) {
    const auto segment = at<Elf64_Phdr>(file, header.e_phoff + k * header.e_phentsize);
    if (segment.p_type == PT_LOAD) {
      linkedBase_ = (segment.p_vaddr - segment.p_offset) & ~0xfffUL;
      loaded = true;
    }
  }
  if (!loaded)
    throw std::runtime_error(path_ + " has no loadable segment");

  std::vector<Elf64_Shdr> sections;
  for (std::size_t k = 0; k < header.e_shnum; ++k)
    sections.push_back(at<Elf64_Shdr>(file, header.e_shoff + k * header.e_shentsize));
  // The full table names the file's own globals, static ones too; a stripped file keeps
  // only the dynamic table, which names few of them.
  const Elf64_Shdr *table = findSection(sections, SHT_SYMTAB);
  if (!table)
    table = findSection(sections, SHT_DYNSYM);
  if (!table || table->sh_link >= sections.size() || table->sh_entsize == 0)
    throw std::runtime_error(path_ + " has no symbol table");
  const Elf64_Shdr &names = sections[table->sh_link];

  for (std::size_t offset = 0; offset + table->sh_entsize <= table->sh_size;
       offset += table->sh_entsize) {
    const auto symbol = at<Elf64_Sym>(file, table->sh_offset + offset);
    if (ELF64_ST_TYPE(symbol.st_info) != STT_OBJECT || symbol.st_shndx == SHN_UNDEF ||
        symbol.st_name >= names.sh_size)
      continue;
    const char *name = file.data() + names.sh_offset + symbol.st_name;
    const std::string key(name, strnlen(name, names.sh_size - symbol.st_name));
    // Function-local and file-local statics may share a name; a global one wins.
    const bool global = ELF64_ST_BIND(symbol.st_info) != STB_LOCAL;
    if (global || symbols_.count(key) == 0)
      symbols_[key] = {symbol.st_value, symbol.st_size};
  }
}

unsigned long ProcessMemory::loadBase() const {
  std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long start = 0, end = 0, offset = 0;
    int pathAt = 0;
    // start-end perms offset dev inode path
    if (std::sscanf(line.c_str(), "%lx-%lx %*s %lx %*s %*s %n", &start, &end, &offset, &pathAt) <
            3 ||
        pathAt == 0)
      continue;
    if (line.compare(static_cast<std::size_t>(pathAt), std::string::npos, path_) == 0)
      return start - offset - linkedBase_;
  }
  throw std::runtime_error("process " + std::to_string(pid_) + " has not mapped " + path_);
}

void ProcessMemory::read(const std::string &name, void *into, std::size_t size) const {
  const auto found = symbols_.find(name);
  if (found == symbols_.end())
    throw std::runtime_error("no global " + name + " in " + path_);
  if (found->second.size != size)
    throw std::runtime_error(name + " holds " + std::to_string(found->second.size) +
                             " bytes, not " + std::to_string(size));
  const std::string memPath = "/proc/" + std::to_string(pid_) + "/mem";
  const int fd = open(memPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("cannot open " + memPath + ": " + std::strerror(errno));
  const auto address = static_cast<off_t>(loadBase() + found->second.address);
  const ssize_t got = pread(fd, into, size, address);
  close(fd);
  if (got != static_cast<ssize_t>(size))
    throw std::runtime_error("cannot read " + name + " from process " + std::to_string(pid_));
}
