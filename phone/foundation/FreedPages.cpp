/*
 * Trims glibc's heap, leaving only the minimum free at its top.
 */
#include "phone/foundation/FreedPages.h"

#include <malloc.h>

namespace phone {

void giveFreedPagesBack() { malloc_trim(0); }

}  // namespace phone
