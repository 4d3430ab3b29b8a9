#pragma once
// Graphics-internal: replaying a phone::Path into a cairo context.
#include <cairo.h>

#include "phone/graphics/Path.h"

namespace phone {

// Appends the path to cr's current path (in cr's user space).
void appendPath(cairo_t* cr, const Path& path);
// A context on a 1x1 scratch surface for geometry queries, one per thread.
cairo_t* scratchContext();

}  // namespace phone
