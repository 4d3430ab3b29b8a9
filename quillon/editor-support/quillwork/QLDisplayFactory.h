#pragma once
// Makes the render node of a bone's display by its type, and keeps it following the bone.
#include <string>

namespace quillon {
class Node;
class ParticleSystem;
}

namespace quillwork {

class Armature;
class Bone;
class DecorativeDisplay;
class Skin;

class DisplayFactory {
public:
    // The deepest chain of armatures shown inside armatures that is built.
    static constexpr int kMaxArmatureNesting = 32;

    static void createDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateDisplay(Bone* bone, float dt, bool dirty);

    static void createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName, Skin* skin);
    static void createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(Bone* bone, quillon::Node* display, float dt);
    static void createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateParticleDisplay(Bone* bone, quillon::Node* display, float dt);

    // The display name without its last "." and what follows ("head" stays whole).
    static std::string cutExtension(const std::string& name);
};

}  // namespace quillwork
