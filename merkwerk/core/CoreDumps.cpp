/*
 * Marks the process non-dumpable, then sets both core-size limits to zero.
 */
#include "CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace mw {

void ForbidCoreDumps() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

} // namespace mw
