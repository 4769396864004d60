/*
 * Serves the global operator new and delete from malloc and free, keeping a total that frees never
 * lower.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
long count = 0;
}

long allocationCount() { return count; }

void *operator new(std::size_t size) {
  ++count;
  if (void *p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
