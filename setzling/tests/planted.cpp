// Stands for a library someone else put where the launcher looks for its own: loading it runs
// code, here a constructor that leaves a mark.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void LeaveMark() {
    if (const char* mark = getenv("SETZLING_PLANTED_MARK"))
        close(open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
}
