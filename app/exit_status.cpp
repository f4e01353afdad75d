/*
 * The store is closed last, so a failed save replaces the run's own status.
 */
#include "app/exit_status.h"

#include <cstdio>

#include "engine/prefs.h"

int closeStore(int status) {
  if (eng::Prefs::close()) return status;
  std::fprintf(stderr,
               "closet: some settings or progress could not be saved or read (see above)\n");
  return kNotSaved;
}
