// The binary (.qwb) armature format: the JSON format's keys over a binary JSON-like document,
// some members taken by position, values converted from their texts.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLArmatureDisplayData.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLDataReaderHelper.h"
#include "quillon/editor-support/quillwork/QLParticleDisplayData.h"
#include "quillon/editor-support/quillwork/QLSpriteDisplayData.h"

namespace quillwork {

namespace {
// Member i of an object, or nullptr past its last member.
// A value inside an array has no members: its count byte is its type.
int binaryMemberCount(BinaryJsonNode* node) {
    // A null node counts as empty, so loops over the count need no check of their own.
    return node != nullptr && !node->isArrayValue() ? node->getChildCount() : 0;
}

// The bounds rest on binaryMemberCount, so a null node or an array value also gives nullptr.
// Callers can therefore look up a member of a member and test just the final result.
BinaryJsonNode* binaryMember(BinaryJsonLoader* loader, BinaryJsonNode* node, int i) {
    if (i < 0 || i >= binaryMemberCount(node)) return nullptr;
    BinaryJsonNode* children = node->getChildren(loader);
    return children ? &children[i] : nullptr;
}


// Unlike binaryMember, the value helpers dereference the node at once, so callers must have ruled
// out null.
float binaryFloat(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    return static_cast<float>(quillon::utils::atof(node->getValue(loader)));
}

// Text that does not start with a number converts to 0.
int binaryInt(BinaryJsonLoader* loader, BinaryJsonNode* node) { return std::atoi(node->getValue(loader)); }

bool binaryIs(BinaryJsonLoader* loader, BinaryJsonNode* node, const char* key) {
    return std::strcmp(node->getName(loader), key) == 0;
}

// The elements of an array member, each handed to `each`.
template <typename F>
void binaryElements(BinaryJsonLoader* loader, BinaryJsonNode* array, F each) {
    // A null or memberless array gives a count of 0, and the callback is then not called. It runs
    // only during this call, which is why the callers' lambdas can capture locals by reference.
    const int count = binaryMemberCount(array);
    for (int i = 0; i < count; ++i) each(binaryMember(loader, array, i));
}
}  // namespace

// Works in two passes over the root's members: the first decodes and registers records in document
// order, the second loads sprite sheets. The loader lives on the stack and the nodes are read
// through it, so no node may be kept after the return.
void DataReaderHelper::addDataFromBinaryCache(const char* bytes, size_t length, DataInfo* dataInfo) {
    BinaryJsonLoader loader;
    // A document refused here or at the root check registers nothing.
    if (!loader.readBinary(bytes, length)) return;
    BinaryJsonNode* root = loader.getRootNode();
    if (root == nullptr || root->getType(&loader) != 3) return;

    dataInfo->contentScale = 1.0f;
    const int count = binaryMemberCount(root);
    for (int i = 0; i < count; ++i) {
        BinaryJsonNode* member = binaryMember(&loader, root, i);
        if (binaryIs(&loader, member, "content_scale")) {
            // Takes effect only for what is decoded after it, so the document has to put this
            // member ahead of the arrays it scales. Until then the scale is 1.
            dataInfo->contentScale = binaryFloat(&loader, member);
        } else if (binaryIs(&loader, member, "armature_data")) {
            binaryElements(&loader, member, [&](BinaryJsonNode* e) {
                // The decoder returns a record with one reference, and registerArmature uses that
                // reference up, so nothing is released here.
                registerArmature(decodeArmature(&loader, e, dataInfo), dataInfo);
            });
        } else if (binaryIs(&loader, member, "animation_data")) {
            binaryElements(&loader, member, [&](BinaryJsonNode* e) {
                // Frame rules depend on dataInfo->dataVersion, which decodeArmature sets.
                // Animations are thus read under the version of the last armature before them that
                // stated one, or else under the value dataInfo came with.
                registerAnimation(decodeAnimation(&loader, e, dataInfo), dataInfo);
            });
        } else if (binaryIs(&loader, member, "texture_data")) {
            binaryElements(&loader, member, [&](BinaryJsonNode* e) {
                registerTexture(decodeTexture(&loader, e), dataInfo);
            });
        }
    }

    // The records above are registered either way; this setting decides only about the sheets. A
    // separate pass puts the sheets after all the records, wherever the document lists them.
    if (!ArmatureDataManager::getInstance()->isAutoLoadSpriteFile()) return;
    for (int i = 0; i < count; ++i) {
        BinaryJsonNode* member = binaryMember(&loader, root, i);
        if (!binaryIs(&loader, member, "config_file_path")) continue;
        binaryElements(&loader, member, [&](BinaryJsonNode* e) {
            const std::string entry = e->getValue(&loader);
            // For a data file "hero/body.qwb", the entry "skin.png" leads to "hero/skin.plist" and
            // "hero/skin.png". The entry's own extension plays no part.
            const std::string base = sheetBaseName(entry);
            const std::string plistPath = resolveDocumentPath(base + ".plist", dataInfo);
            const std::string imagePath = resolveDocumentPath(base + ".png", dataInfo);
            if (plistPath.empty() || imagePath.empty()) {
                quillon::log("Armature sheet \"%s\" is outside the data folder; skipped", entry.c_str());
                // Leaves only the lambda, so the entries that follow are still loaded.
                return;
            }
            ArmatureDataManager::getInstance()->addSpriteFrameFromFile(plistPath, imagePath, dataInfo->filename);
        });
    }
}

// Members are taken by position: version at 1, name at 2, bones at 3. An absent one leaves the
// record's initial value.
ArmatureData* DataReaderHelper::decodeArmature(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    auto* armature = new ArmatureData();
    armature->init();
    if (BinaryJsonNode* name = binaryMember(loader, node, 2)) armature->name = name->getValue(loader);
    // Has to be read before the bones, because decodeNode picks the place of the colour by
    // dataInfo->dataVersion. Without a version member, dataInfo keeps the value it had, which may
    // come from the armature before.
    if (BinaryJsonNode* version = binaryMember(loader, node, 1)) {
        const float v = binaryFloat(loader, version);
        armature->dataVersion = v;
        dataInfo->dataVersion = v;
    }
    binaryElements(loader, binaryMember(loader, node, 3), [&](BinaryJsonNode* e) {
        BoneData* bone = decodeBone(loader, e, dataInfo);
        armature->addBoneData(bone);
        // The armature holds its own reference after addBoneData, so this drops the one that came
        // from decodeBone.
        bone->release();
    });
    return armature;
}

BoneData* DataReaderHelper::decodeBone(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    auto* bone = new BoneData();
    bone->init();
    // Goes over the same members as the loop below: the transform and colour are picked up here,
    // the names and displays there.
    decodeNode(bone, loader, node, dataInfo);
    const int count = binaryMemberCount(node);
    for (int i = 0; i < count; ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        if (binaryIs(loader, m, "name")) {
            bone->name = m->getValue(loader);
        } else if (binaryIs(loader, m, "parent")) {
            bone->parentName = m->getValue(loader);
        } else if (binaryIs(loader, m, "display_data")) {
            binaryElements(loader, m, [&](BinaryJsonNode* e) {
                // Null means the element has no usable type. It is left out, and the elements
                // after it are still added.
                if (DisplayData* display = decodeBoneDisplay(loader, e, dataInfo)) {
                    bone->addDisplayData(display);
                    display->release();
                }
            });
        }
    }
    return bone;
}

// Fills the part that bones and frames have in common. Unknown keys are passed over, since the
// callers' own loops look for theirs among the same members, and absent keys leave the record's
// values as they were.
void DataReaderHelper::decodeNode(BaseData* data, BinaryJsonLoader* loader, BinaryJsonNode* node,
                                  DataInfo* dataInfo) {
    auto readColor = [&](BinaryJsonNode* color) {
        // The four children are a, r, g, b in that order, so 255, 10, 20, 30 sets r to 10 and b to
        // 30. A colour of another shape changes none of them.
        if (color->getType(loader) == 3 && color->getChildCount() == 4) {
            data->a = binaryInt(loader, binaryMember(loader, color, 0));
            data->r = binaryInt(loader, binaryMember(loader, color, 1));
            data->g = binaryInt(loader, binaryMember(loader, color, 2));
            data->b = binaryInt(loader, binaryMember(loader, color, 3));
        }
    };
    const int count = binaryMemberCount(node);
    for (int i = 0; i < count; ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        const char* key = m->getName(loader);
        if (std::strcmp(key, "x") == 0) {
            // Multiplied in double and narrowed once; 10 at a content scale of 0.5 gives 5. Only
            // the position is scaled, not the skews or the scale factors.
            data->x = static_cast<float>(binaryFloat(loader, m) * static_cast<double>(dataInfo->contentScale));
        } else if (std::strcmp(key, "y") == 0) {
            data->y = static_cast<float>(binaryFloat(loader, m) * static_cast<double>(dataInfo->contentScale));
        } else if (std::strcmp(key, "z") == 0) {
            data->zOrder = binaryInt(loader, m);
        } else if (std::strcmp(key, "kX") == 0) {
            data->skewX = binaryFloat(loader, m);
        } else if (std::strcmp(key, "kY") == 0) {
            data->skewY = binaryFloat(loader, m);
        } else if (std::strcmp(key, "cX") == 0) {
            data->scaleX = binaryFloat(loader, m);
        } else if (std::strcmp(key, "cY") == 0) {
            data->scaleY = binaryFloat(loader, m);
        } else if (std::strcmp(key, "color") == 0 && dataInfo->dataVersion >= 1.1f) {
            readColor(m);
            // Marks that the key was present, so it is set even when readColor left the values
            // alone.
            data->useColorInfo = true;
        }
    }
    // Below 1.1 the colour is recognised by its place, as the first member whatever its key, and a
    // member called "color" elsewhere is not looked at. From 1.1 on only the key counts.
    if (dataInfo->dataVersion < 1.1f) {
        BinaryJsonNode* first = binaryMember(loader, node, 0);
        // A plain value in first place, such as a number, has no children and is not taken for a
        // colour.
        if (first != nullptr && first->getChildCount() > 0 && !first->isArrayValue()) {
            data->useColorInfo = true;
            readColor(first);
        }
    }
}

DisplayData* DataReaderHelper::decodeBoneDisplay(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    BinaryJsonNode* typeMember = binaryMember(loader, node, 1);
    // The type has to be the second member and carry this very key. Otherwise the result is null,
    // which decodeBone handles by leaving the display out.
    if (typeMember == nullptr || !binaryIs(loader, typeMember, "displayType")) return nullptr;
    const int type = binaryInt(loader, typeMember);
    DisplayData* display = nullptr;
    switch (type) {
        case DisplayType::Sprite: {
            auto* sprite = new SpriteDisplayData();
            if (BinaryJsonNode* name = binaryMember(loader, node, 0)) sprite->displayName = name->getValue(loader);
            BinaryJsonNode* skins = binaryMember(loader, node, 2);
            // The skin sits at position 2 as an array, of which only the first element is read.
            // Without one, skinData keeps its initial values.
            if (skins != nullptr && skins->getChildCount() > 0 && !skins->isArrayValue()) {
                BinaryJsonNode* skin = binaryMember(loader, skins, 0);
                BaseData& s = sprite->skinData;
                const int count = binaryMemberCount(skin);
                for (int i = 0; i < count; ++i) {
                    BinaryJsonNode* m = binaryMember(loader, skin, i);
                    const char* key = m->getName(loader);
                    if (std::strcmp(key, "x") == 0) {
                        s.x = binaryFloat(loader, m) * s_positionReadScale;
                    } else if (std::strcmp(key, "y") == 0) {
                        s.y = binaryFloat(loader, m) * s_positionReadScale;
                    } else if (std::strcmp(key, "cX") == 0) {
                        s.scaleX = binaryFloat(loader, m);
                    } else if (std::strcmp(key, "cY") == 0) {
                        s.scaleY = binaryFloat(loader, m);
                    } else if (std::strcmp(key, "kX") == 0) {
                        s.skewX = binaryFloat(loader, m);
                    } else if (std::strcmp(key, "kY") == 0) {
                        s.skewY = binaryFloat(loader, m);
                    }
                }
                // The content scale is applied once after the loop, on top of the read scale used
                // above: an x of 10 with a read scale of 1 and a content scale of 0.5 ends as 5.
                s.x *= dataInfo->contentScale;
                s.y *= dataInfo->contentScale;
            }
            display = sprite;
            break;
        }
        case DisplayType::Armature:
            // The nested armature's name: the display node's own text, else its "name" member.
            display = new ArmatureDisplayData();
            display->displayName = node->getValue(loader);
            // The emptiness test is part of the loop condition, so the loop is skipped when the
            // node has its own text and stops at the first "name" that is not empty.
            for (int i = 0; display->displayName.empty() && i < binaryMemberCount(node); ++i) {
                BinaryJsonNode* m = binaryMember(loader, node, i);
                if (binaryIs(loader, m, "name")) display->displayName = m->getValue(loader);
            }
            break;
        case DisplayType::Particle: {
            display = new ParticleDisplayData();
            for (int i = 0; i < binaryMemberCount(node); ++i) {
                BinaryJsonNode* m = binaryMember(loader, node, i);
                if (!binaryIs(loader, m, "plist")) continue;
                // A refused path leaves the name empty, yet the display is still returned, so it
                // keeps its place among the bone's displays.
                display->displayName = resolveDocumentPath(m->getValue(loader), dataInfo);
                if (display->displayName.empty()) {
                    quillon::log("Armature particle \"%s\" is outside the data folder; skipped", m->getValue(loader));
                }
            }
            break;
        }
        default:
            // An unlisted type yields a sprite record without name or skin data, but the line
            // after the switch still stores the document's own type number in it.
            display = new SpriteDisplayData();
            break;
    }
    display->displayType = type;
    return display;
}

// Returns a new record with one reference for registerAnimation to use up. The version in dataInfo
// must be settled by now, as it is passed down to every track and frame.
AnimationData* DataReaderHelper::decodeAnimation(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    auto* animation = new AnimationData();
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        if (binaryIs(loader, m, "name")) {
            animation->name = m->getValue(loader);
        } else if (binaryIs(loader, m, "mov_data")) {
            binaryElements(loader, m, [&](BinaryJsonNode* e) {
                MovementData* movement = decodeMovement(loader, e, dataInfo);
                animation->addMovement(movement);
                movement->release();
            });
        }
    }
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    auto* movement = new MovementData();
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        const char* key = m->getName(loader);
        if (std::strcmp(key, "name") == 0) {
            movement->name = m->getValue(loader);
        } else if (std::strcmp(key, "lp") == 0) {
            // Only the exact text "1" turns looping on; "true" or "01" leaves it off.
            movement->loop = std::strcmp(m->getValue(loader), "1") == 0;
        } else if (std::strcmp(key, "drTW") == 0) {
            movement->durationTween = binaryInt(loader, m);
        } else if (std::strcmp(key, "to") == 0) {
            movement->durationTo = binaryInt(loader, m);
        } else if (std::strcmp(key, "dr") == 0) {
            movement->duration = binaryInt(loader, m);
        } else if (std::strcmp(key, "sc") == 0) {
            movement->scale = binaryFloat(loader, m);
        } else if (std::strcmp(key, "twE") == 0) {
            movement->tweenEasing = binaryInt(loader, m);
        } else if (std::strcmp(key, "mov_bone_data") == 0) {
            binaryElements(loader, m, [&](BinaryJsonNode* e) {
                MovementBoneData* track = decodeMovementBone(loader, e, dataInfo);
                movement->addMovementBoneData(track);
                // The movement keeps the track through its own reference, so the decoder's is
                // given up.
                track->release();
            });
        }
    }
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(BinaryJsonLoader* loader, BinaryJsonNode* node,
                                                       DataInfo* dataInfo) {
    auto* track = new MovementBoneData();
    track->init();
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        const char* key = m->getName(loader);
        if (std::strcmp(key, "name") == 0) {
            track->name = m->getValue(loader);
        } else if (std::strcmp(key, "dl") == 0) {
            track->delay = binaryFloat(loader, m);
        } else if (std::strcmp(key, "frame_data") == 0) {
            binaryElements(loader, m, [&](BinaryJsonNode* e) {
                FrameData* frame = decodeFrame(loader, e, dataInfo);
                track->addFrameData(frame);
                // The track's reference keeps the frame alive past this release, which the timing
                // step below relies on.
                frame->release();
                // Needs the duration that decodeFrame has just read. From 0.3 on the frame brings
                // its own ID in "fi", and nothing is added up.
                if (dataInfo->dataVersion < 0.3f) timeAppendedFrame(track, frame);
            });
        }
    }
    // Done after the member loop because it walks back from the last frame and so needs the
    // complete list.
    if (dataInfo->dataVersion < 1.0f) unwrapSkews(track);
    if (dataInfo->dataVersion < 0.3f) appendClosingFrame(track);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(BinaryJsonLoader* loader, BinaryJsonNode* node, DataInfo* dataInfo) {
    auto* frame = new FrameData();
    // Reads position, skew, scale and colour from the same node; the loop below adds what only
    // frames have.
    decodeNode(frame, loader, node, dataInfo);
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        const char* key = m->getName(loader);
        if (std::strcmp(key, "twE") == 0) {
            frame->tweenEasing = binaryInt(loader, m);
        } else if (std::strcmp(key, "dI") == 0) {
            frame->displayIndex = binaryInt(loader, m);
        } else if (std::strcmp(key, "bd_src") == 0) {
            frame->blendFunc.src = static_cast<uint32_t>(binaryInt(loader, m));
        } else if (std::strcmp(key, "bd_dst") == 0) {
            frame->blendFunc.dst = static_cast<uint32_t>(binaryInt(loader, m));
        } else if (std::strcmp(key, "tweenFrame") == 0) {
            // As with a movement's loop flag, any text other than "1" means false.
            frame->isTween = std::strcmp(m->getValue(loader), "1") == 0;
        } else if (std::strcmp(key, "evt") == 0) {
            frame->event = m->getValue(loader);
        } else if (std::strcmp(key, "dr") == 0 && dataInfo->dataVersion < 0.3f) {
            // Either "dr" or "fi" is used, never both: version 0.2 reads the duration and gets its
            // ID from timeAppendedFrame, version 0.3 reads the ID and ignores "dr".
            frame->duration = binaryInt(loader, m);
        } else if (std::strcmp(key, "fi") == 0 && dataInfo->dataVersion >= 0.3f) {
            frame->frameID = binaryInt(loader, m);
        } else if (std::strcmp(key, "twEP") == 0) {
            const int n = binaryMemberCount(m);
            if (n > 0 && !m->isArrayValue()) {
                std::vector<float> params;
                binaryElements(loader, m, [&](BinaryJsonNode* e) { params.push_back(binaryFloat(loader, e)); });
                // The count matches the vector, since binaryElements goes over the same n members.
                // The vector ends with this block, so the pointer is good only during the call.
                frame->setEasingParams(params.data(), n);
            }
        }
    }
    return frame;
}

// Gets no DataInfo, so sizes, pivots and contour points are stored as written, without the content
// scale that bones and frames receive.
TextureData* DataReaderHelper::decodeTexture(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* texture = new TextureData();
    texture->init();
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        const char* key = m->getName(loader);
        if (std::strcmp(key, "name") == 0) {
            texture->name = m->getValue(loader);
        } else if (std::strcmp(key, "width") == 0) {
            texture->width = binaryFloat(loader, m);
        } else if (std::strcmp(key, "height") == 0) {
            texture->height = binaryFloat(loader, m);
        } else if (std::strcmp(key, "pX") == 0) {
            texture->pivotX = binaryFloat(loader, m);
        } else if (std::strcmp(key, "pY") == 0) {
            texture->pivotY = binaryFloat(loader, m);
        } else if (std::strcmp(key, "contour_data") == 0) {
            binaryElements(loader, m, [&](BinaryJsonNode* e) {
                ContourData* contour = decodeContour(loader, e);
                texture->addContourData(contour);
                // The texture holds its own reference after addContourData.
                contour->release();
            });
        }
    }
    return texture;
}

ContourData* DataReaderHelper::decodeContour(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    auto* contour = new ContourData();
    contour->init();
    for (int i = 0; i < binaryMemberCount(node); ++i) {
        BinaryJsonNode* m = binaryMember(loader, node, i);
        if (!binaryIs(loader, m, "vertex")) continue;
        // Goes from the last point to the first, so points p0, p1, p2 are stored as p2, p1, p0,
        // which reverses the polygon's winding.
        for (int v = binaryMemberCount(m) - 1; v >= 0; --v) {
            BinaryJsonNode* point = binaryMember(loader, m, v);
            // A point's coordinates go by position, x first and y second, whatever their keys.
            BinaryJsonNode* px = binaryMember(loader, point, 0);
            BinaryJsonNode* py = binaryMember(loader, point, 1);
            // A point with fewer than two members counts its missing coordinates as 0.
            contour->addVertex(quillon::Vec2(px ? binaryFloat(loader, px) : 0.0f, py ? binaryFloat(loader, py) : 0.0f));
        }
        // Only the first "vertex" member counts; a second one would otherwise add its points to
        // the same polygon.
        break;
    }
    return contour;
}

}  // namespace quillwork
