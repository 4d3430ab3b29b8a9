/*
 * Creates texture records, initialised and placed in the autorelease pool.
 */
#include "quillon/editor-support/quillwork/QLTextureData.h"

namespace quillwork {

TextureData* TextureData::create() {
    auto* d = new TextureData();
    d->init();
    d->autorelease();
    return d;
}

}  // namespace quillwork
