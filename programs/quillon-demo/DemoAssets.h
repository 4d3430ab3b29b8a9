#pragma once
// The demo draws only what it wrote itself: a file of its own that does not load is a fault of
// the demo, so it is named on stderr and the run ends non-zero instead of drawing without it.
#include <cstdio>

inline bool& demoAssetMissing() {
    static bool missing = false;
    return missing;
}

// Passes `loaded` through; a null one is reported once under `what`.
template <typename T>
T* demoAsset(T* loaded, const char* what) {
    if (!loaded) {
        std::fprintf(stderr, "quillon-demo: cannot load %s\n", what);
        demoAssetMissing() = true;
    }
    return loaded;
}
