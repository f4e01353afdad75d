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
