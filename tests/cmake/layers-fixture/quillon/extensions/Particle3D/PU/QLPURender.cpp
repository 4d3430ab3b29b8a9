#include "quillon/3d/QLSprite3D.h"
#include "quillon/editor-support/quillwork/QWLoader.h"
