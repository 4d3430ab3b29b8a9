#pragma once
// Gives the allocator's free pages back to the system. glibc keeps freed blocks' pages resident
// in its heap (below its trim threshold, or between blocks still in use), so a large picture let
// go of stays in the resident size until something asks for them back. Callers do so once, where
// they have just let go of much (a screen gone, a photo cut, a compression's input), never per
// frame: it walks the whole heap (1 to 2 ms), and pages given back fault in again when reused.
namespace phone {

void giveFreedPagesBack();

}  // namespace phone
