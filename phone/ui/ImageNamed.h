#pragma once
// Images of the app's bundle by name, as the platform's image cache hands them out.
//
// imageNamed("search.png") or imageNamed("default_box") looks through the bundle roots
// (AppFolders::bundleRoots(), each root's "images" folder first, then the root itself) for the
// variant of the main screen's scale ("name@2x.png"), then larger, then smaller ones (see
// Image::named). Answers are cached by name and scale while anyone holds them (the same name
// answers the same image), and the last small ones (up to 4 MB, each of at most a quarter of the
// screen's pixels) a while longer; a larger picture nobody holds any more is decoded again when
// asked for. A name that no root
// has answers nullptr and logs one error line naming it ("image not found: \"name\""), once per
// name until reset. A name that would lead outside the folder it is joined to (absolute, or with
// a ".." part: AppFolders::isNameInsideFolder) is refused the same way, with a warning line
// ("image name refused, ...") naming it.
// Main thread only.
#include <string>

#include "phone/graphics/Image.h"

namespace phone {

ImagePtr imageNamed(const std::string& name);
// Forgets the cached images and the names already reported (tests, a changed bundle).
void resetImageNamedCache();

}  // namespace phone
