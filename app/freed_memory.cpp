#include "app/freed_memory.h"

#include <cstdlib>  // says which C library this is (__GLIBC__)
#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

void shareHeapsAmongThreads() {
#ifdef __GLIBC__
  // Two: the start-up workers and the renderer's threads seldom allocate at once.
  mallopt(M_ARENA_MAX, 2);
#endif
}
