#pragma once
// quillon::PURendererTranslator: the "renderer" object of a technique. Its type word picks the
// renderer class; the technique's material gives the texture (from the "textures" folder beside
// the script's folder), depth and blend settings; the renderer is installed on the technique's
// system and left in the node's `context`.
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

class PURender;

class PURendererTranslator : public PUScriptTranslator {
public:
    void translate(PUScriptCompiler* compiler, PUAbstractNode* node) override;

    // The folder a script's textures are read from: beside the script's own folder.
    static std::string textureFolderFor(const std::string& scriptPath);

private:
    PURender* _renderer = nullptr;  // the current call's; not retained
};

NS_QL_END
