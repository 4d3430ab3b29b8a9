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
    // The deepest chain of armatures shown inside armatures that is built, the outermost counted:
    // a figure holding a tool that has a moving part of its own is three. Each level can multiply
    // the armatures that a change of colour, or a frame, reaches.
    static constexpr int kMaxArmatureNesting = 8;
    // What the armature displays of one top-level armature build may make, nested displays
    // included: each armature shown counts one, and one for each of its bones. Armatures that show
    // the next several times multiply; from the display that would pass this on, armature
    // displays of the build are left empty, said once.
    static constexpr int kMaxShownArmatureNodes = 1 << 15;

    // Held while an armature builds (Armature::init) or a display is made: the outermost one
    // starts the budget of what armature displays may make.
    class ArmatureBuild {
    public:
        ArmatureBuild();
        ~ArmatureBuild();
        ArmatureBuild(const ArmatureBuild&) = delete;
        ArmatureBuild& operator=(const ArmatureBuild&) = delete;
    };

    static void createDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateDisplay(Bone* bone, bool dirty, float dt);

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
