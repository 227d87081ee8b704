#pragma once

namespace mw {

// The process holds the database key and the passwords it reads: no core file may
// keep them, and no other process of the user may attach to read them. Called first
// thing at start; programs started later inherit the zero limit, which does them no harm.
void ForbidCoreDumps();

} // namespace mw
