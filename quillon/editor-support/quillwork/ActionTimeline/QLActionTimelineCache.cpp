/*
 * Builds timeline actions along two paths that share one map of prototypes keyed by file name, so
 * a name loaded from a binary scene is also found by the JSON calls, and vice versa. The binary
 * path verifies the bytes, reads duration, speed and ranges, then turns timeline tables into
 * frames chosen by property name. The JSON path parses text and picks a frame maker from _funcs by
 * frame type. The create calls clone what the load calls return. _source carries the current file
 * name down to the texture frames of a binary build.
 */
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"

#include <flatbuffers/flatbuffers.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLAlphaFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLAnchorPointFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBlendFuncFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLColorFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLEventFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLInnerActionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLPositionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLRotationSkewFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLScaleFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTextureFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLVisibleFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLZOrderFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/platform/QLFileUtils.h"

namespace quillwork::timeline {

namespace {

// FlatBuffers gives a null pointer for a string field that was not written. An empty string in its
// place lets the callers treat absent and empty text alike.
std::string timelineCacheText(const flatbuffers::String* text) {
    return text ? text->str() : std::string();
}

}  // namespace

ActionTimelineCache* ActionTimelineCache::getInstance() {
    static ActionTimelineCache* instance = new ActionTimelineCache();
    return instance;
}

ActionTimelineCache::ActionTimelineCache() {
    _funcs.max_load_factor(1.0f);
}

ActionTimeline* ActionTimelineCache::createActionFromBinaryFile(const std::string& fileName) {
    ActionTimeline* prototype = loadAnimationActionWithFlatBuffersFile(fileName);
    return prototype ? prototype->clone() : nullptr;
}

// Asks the map before the loader, because loadActionFromJsonFile reads the whole file before it
// reaches its own cache check.
ActionTimeline* ActionTimelineCache::createActionFromJsonFile(const std::string& fileName) {
    ActionTimeline* prototype = _animationActions.at(fileName);
    if (!prototype) prototype = loadActionFromJsonFile(fileName);
    return prototype ? prototype->clone() : nullptr;
}

// The key is the name as passed, not the resolved path: "hero" and "ui/hero" build two prototypes
// even when both resolve to one file. After a failure the next call with that name tries again.
ActionTimeline* ActionTimelineCache::loadAnimationActionWithFlatBuffersFile(const std::string& fileName) {
    if (ActionTimeline* cached = _animationActions.at(fileName)) return cached;
    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return nullptr;
    const quillon::Data data = files->getDataFromFile(fullPath);
    ActionTimeline* action = buildActionFromBinaryData(data, fileName);
    if (!action) return nullptr;
    _animationActions.insert(fileName, action);
    return action;
}

// The given bytes matter only on a miss: if "hero" is cached and the call comes again with other
// bytes, the first prototype is returned. The file must resolve and exist, but its contents are
// not read here.
ActionTimeline* ActionTimelineCache::loadAnimationWithDataBuffer(const quillon::Data& data,
                                                                 const std::string& fileName) {
    if (ActionTimeline* cached = _animationActions.at(fileName)) return cached;
    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    if (fullPath.empty() || !files->isFileExist(fullPath)) return nullptr;
    ActionTimeline* action = buildActionFromBinaryData(data, fileName);
    if (!action) return nullptr;
    _animationActions.insert(fileName, action);
    return action;
}

// Shared by both binary loaders, which do the caching. A missing range list or timeline list is
// accepted, and a timeline or frame that cannot be read is dropped while the rest of the action is
// kept.
ActionTimeline* ActionTimelineCache::buildActionFromBinaryData(const quillon::Data& data, const std::string& source) {
    if (data.isNull()) return nullptr;
    // Set before timelines are read, because a FileData frame passes _source to the path lookup as
    // well as to its log line.
    _source = source.empty() ? std::string("a scene in memory") : source;
    // Nothing of the buffer is read before it has been verified whole.
    flatbuffers::Verifier verifier(data.getBytes(), static_cast<size_t>(data.getSize()), quillon::QWLoader::kSceneVerifierDepth);
    if (!qwb::VerifySceneFileBuffer(verifier)) {
        quillon::log("ActionTimelineCache: the scene file is damaged (it failed verification)");
        return nullptr;
    }
    // The tables point into the buffer itself, so data must stay alive and unchanged until the
    // build returns. timelineCacheText copies strings out.
    const qwb::SceneFile* scene = qwb::GetSceneFile(data.getBytes());
    ActionTimeline* action = ActionTimeline::create();
    if (!action) return nullptr;
    const qwb::ActionTable* table = scene->action();
    if (table) {
        action->setDuration(table->duration());
        action->setTimeSpeed(table->speed());
    } else {
        // Without an action table both values are written as 0 rather than left as create() set
        // them. Animation ranges are still read below.
        action->setDuration(0);
        action->setTimeSpeed(0);
    }

    if (const auto* ranges = scene->animationList()) {
        for (const qwb::AnimationRange* range : *ranges) {
            action->addAnimationInfo(
                AnimationInfo(timelineCacheText(range->name()), range->startIndex(), range->endIndex()));
        }
    }

    // Added by property name, byte-wise ascending; one property's timelines keep file order.
    std::vector<std::pair<std::string, Timeline*>> collected;
    if (table && table->timelines()) {
        for (const qwb::TimelineTable* timelineTable : *table->timelines()) {
            if (Timeline* timeline = loadTimelineWithFlatBuffers(timelineTable)) {
                // property() needs no null check here: loadTimelineWithFlatBuffers returns null
                // for a timeline whose property is absent or empty, so such a table does not get
                // this far.
                collected.emplace_back(timelineTable->property()->str(), timeline);
            }
        }
    }
    // Tables in the file order Scale (first), Position, CColor, Scale (second) end up as CColor,
    // Position, Scale (first), Scale (second). A plain sort could swap the two Scale timelines,
    // since the comparison looks at the name alone.
    std::stable_sort(collected.begin(), collected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : collected) action->addTimeline(entry.second);
    return action;
}

// An empty property gives null, and the caller skips the timeline. An unknown property name still
// gives a timeline, but one without frames, because frameForProperty refuses its holders.
Timeline* ActionTimelineCache::loadTimelineWithFlatBuffers(const qwb::TimelineTable* table) {
    const std::string property = timelineCacheText(table->property());
    if (property.empty()) return nullptr;
    Timeline* timeline = Timeline::create();
    if (!timeline) return nullptr;
    timeline->setActionTag(table->actionTag());
    if (const auto* frames = table->frames()) {
        for (const qwb::KeyFrameHolder* holder : *frames) {
            if (Frame* frame = frameForProperty(property, holder)) {
                timeline->addFrame(frame);
            } else {
                quillon::log("frame is invalid.");
            }
        }
    }
    return timeline;
}

// The property name decides which table of the holder is read, and one table can serve several
// properties: PairKeyFrame backs Scale, RotationSkew and AnchorPoint, IntKeyFrame backs Alpha and
// ZOrder. The table is checked before a frame is created, since a field that was not written reads
// as null.
Frame* ActionTimelineCache::frameForProperty(const std::string& property, const qwb::KeyFrameHolder* holder) {
    // Sets the two fields every key-frame table begins with, then its easing when it is read.
    auto finish = [this](Frame* frame, const auto* table, const qwb::EasingTable* easing) -> Frame* {
        // Null here means that create() failed; the branches that end in finish pass the frame on
        // untested and leave that case to this line.
        if (!frame) return nullptr;
        frame->setFrameIndex(static_cast<unsigned int>(table->frameIndex()));
        frame->setTween(table->tween());
        if (easing) applyEasingData(frame, easing);
        return frame;
    };

    if (property == "VisibleForFrame") {
        const qwb::BoolKeyFrame* table = holder->boolKeyFrame();
        if (!table) return nullptr;
        VisibleFrame* frame = VisibleFrame::create();
        if (frame) frame->setVisible(table->value());
        return finish(frame, table, table->easing());
    }
    if (property == "Position") {
        const qwb::PointKeyFrame* table = holder->pointKeyFrame();
        if (!table || !table->position()) return nullptr;
        PositionFrame* frame = PositionFrame::create();
        if (frame) frame->setPosition(quillon::Vec2(table->position()->x(), table->position()->y()));
        return finish(frame, table, table->easing());
    }
    if (property == "Scale") {
        const qwb::PairKeyFrame* table = holder->pairKeyFrame();
        if (!table || !table->value()) return nullptr;
        ScaleFrame* frame = ScaleFrame::create();
        if (frame) {
            frame->setScaleX(table->value()->x());
            frame->setScaleY(table->value()->y());
        }
        return finish(frame, table, table->easing());
    }
    if (property == "RotationSkew") {
        const qwb::PairKeyFrame* table = holder->pairKeyFrame();
        if (!table || !table->value()) return nullptr;
        RotationSkewFrame* frame = RotationSkewFrame::create();
        if (frame) {
            frame->setSkewX(table->value()->x());
            frame->setSkewY(table->value()->y());
        }
        return finish(frame, table, table->easing());
    }
    if (property == "CColor") {
        const qwb::ColorKeyFrame* table = holder->colorKeyFrame();
        if (!table || !table->color()) return nullptr;
        ColorFrame* frame = ColorFrame::create();
        if (frame) frame->setColor(quillon::Color3B(table->color()->r(), table->color()->g(), table->color()->b()));
        return finish(frame, table, table->easing());
    }
    if (property == "FrameEvent") {
        const qwb::EventKeyFrame* table = holder->eventKeyFrame();
        if (!table) return nullptr;
        EventFrame* frame = EventFrame::create();
        const std::string event = timelineCacheText(table->eventName());
        if (frame && !event.empty()) frame->setEvent(event);
        return finish(frame, table, table->easing());
    }
    if (property == "FileData") {
        const qwb::TextureKeyFrame* table = holder->textureKeyFrame();
        if (!table || !table->textureFile()) return nullptr;
        const qwb::ResourceData* resource = table->textureFile();
        const std::string path = timelineCacheText(resource->path());
        quillon::FileUtils* files = quillon::FileUtils::getInstance();
        // Stays empty unless a case below accepts the resource. A refused name or a resource type
        // other than 0 and 1 gives a frame with an empty texture name, not a missing frame.
        std::string name;
        if (resource->resourceType() == 0) {
            name = files->fullPathForDataName(path, _source);
        } else if (resource->resourceType() == 1 &&
                   !files->fullPathForDataName(timelineCacheText(resource->plistFile()), _source).empty()) {
            // The name of a frame of that sheet; entering the frame opens it as a file when no
            // such frame is loaded, so a name that leaves the resource folders is refused too.
            if (quillon::utils::isSafeRelativePath(path)) {
                // Kept as written and not resolved to a full path, because it names a frame inside
                // the sheet. The condition above has already required that the sheet's own path
                // resolves.
                name = path;
            } else if (!path.empty()) {
                quillon::log("%s: the texture frame %s leaves the resource folders; the frame shows nothing",
                             _source.c_str(), path.c_str());
            }
        }
        TextureFrame* frame = TextureFrame::create();
        if (frame) frame->setTextureName(name);
        return finish(frame, table, table->easing());
    }
    if (property == "Alpha") {
        const qwb::IntKeyFrame* table = holder->intKeyFrame();
        if (!table) return nullptr;
        AlphaFrame* frame = AlphaFrame::create();
        // The stored int is cut to its low byte, not clamped: 255 stays 255, 300 becomes 44 and -1
        // becomes 255.
        if (frame) frame->setAlpha(static_cast<uint8_t>(table->value() & 0xFF));
        // Easing is not read for this property; null tells finish to leave the tween type alone.
        return finish(frame, table, nullptr);
    }
    if (property == "AnchorPoint") {
        const qwb::PairKeyFrame* table = holder->pairKeyFrame();
        if (!table || !table->value()) return nullptr;
        AnchorPointFrame* frame = AnchorPointFrame::create();
        if (frame) frame->setAnchorPoint(quillon::Vec2(table->value()->x(), table->value()->y()));
        return finish(frame, table, table->easing());
    }
    if (property == "ZOrder") {
        const qwb::IntKeyFrame* table = holder->intKeyFrame();
        if (!table) return nullptr;
        ZOrderFrame* frame = ZOrderFrame::create();
        if (frame) frame->setZOrder(table->value());
        return finish(frame, table, table->easing());
    }
    if (property == "ActionValue") {
        const qwb::InnerActionKeyFrame* table = holder->innerActionKeyFrame();
        if (!table) return nullptr;
        InnerActionFrame* frame = InnerActionFrame::create();
        // This branch does the work of finish itself, so it has to stop at a null frame before the
        // setters.
        if (!frame) return nullptr;
        frame->setFrameIndex(static_cast<unsigned int>(table->frameIndex()));
        frame->setTween(table->tween());
        frame->setInnerActionType(table->innerActionType());
        frame->setSingleFrameIndex(table->singleFrameIndex());
        frame->setEnterWithName(true);
        frame->setAnimationName(timelineCacheText(table->animationName()));
        if (table->easing()) applyEasingData(frame, table->easing());
        return frame;
    }
    if (property == "BlendFunc") {
        const qwb::BlendKeyFrame* table = holder->blendKeyFrame();
        if (!table) return nullptr;
        BlendFuncFrame* frame = BlendFuncFrame::create();
        if (frame) {
            // Used when the table has no blendFunc; it equals the default that BlendFuncFrame
            // starts with.
            quillon::BlendFunc blend{1, 771};
            if (const qwb::BlendFuncStruct* stored = table->blendFunc()) {
                blend.src = static_cast<uint32_t>(stored->src());
                blend.dst = static_cast<uint32_t>(stored->dst());
            }
            frame->setBlendFunc(blend);
        }
        return finish(frame, table, nullptr);
    }
    return nullptr;
}

// Flattens the curve's points into x, y pairs in stored order: (0.2, 0.1) and (0.8, 0.9) become
// 0.2, 0.1, 0.8, 0.9. Without a point list the type is still set and the frame's parameters stay
// untouched.
void ActionTimelineCache::applyEasingData(Frame* frame, const qwb::EasingTable* easing) {
    frame->setTweenType(easing->type());
    if (const auto* points = easing->points()) {
        std::vector<float> params;
        params.reserve(points->size() * 2);
        for (const qwb::Float2Struct* point : *points) {
            params.push_back(point->x());
            params.push_back(point->y());
        }
        frame->setEasingParams(params);
    }
}

ActionTimeline* ActionTimelineCache::loadActionFromJsonFile(const std::string& fileName) {
    quillon::FileUtils* files = quillon::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fileName);
    return loadActionFromJsonContent(fileName, files->getStringFromFile(fullPath));
}

// A cache hit returns before the text is parsed, so new content under a known name has no effect.
// A parse failure is logged as a code and a detail line.
ActionTimeline* ActionTimelineCache::loadActionFromJsonContent(const std::string& fileName,
                                                               const std::string& content) {
    if (ActionTimeline* cached = _animationActions.at(fileName)) return cached;
    rapidjson::Document document;
    quillon::utils::JsonParseFailure failure;
    if (!quillon::utils::parseJsonText(document, content, fileName, failure)) {
        quillon::log("GetParseError %d\n", failure.code);
        quillon::log("%s", failure.detail.c_str());
        return nullptr;
    }
    return loadActionFromJsonDocument(fileName, document);
}

ActionTimeline* ActionTimelineCache::loadActionFromJsonDocument(const std::string& fileName,
                                                                const rapidjson::Value& document) {
    if (ActionTimeline* cached = _animationActions.at(fileName)) return cached;
    JsonValueHelper* json = JsonValueHelper::getInstance();
    const rapidjson::Value& actionJson = json->getMemberValue(document, "action");
    // A document that is no object or has no "action" object is refused like one that does not
    // parse: nothing is cached.
    if (!document.IsObject() || !actionJson.IsObject()) return nullptr;

    ActionTimeline* action = ActionTimeline::create();
    if (!action) return nullptr;
    action->setDuration(json->getIntMember(actionJson, "duration"));
    // A missing "speed" gives 1, whereas a binary scene with no action table gets speed 0.
    action->setTimeSpeed(json->getFloatMember(actionJson, "speed", 1.0f));
    const int count = json->getArrayMemberCount(actionJson, "timelines");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& timelineJson = json->getMemberArrayItem(actionJson, "timelines", i);
        // Added in document order. The binary path sorts by property name first, so the order of
        // timelines can differ between the two formats.
        if (Timeline* timeline = loadTimelineFromJson(timelineJson)) action->addTimeline(timeline);
    }
    // Stored last, once the timelines are in, so the map holds no half-built action.
    _animationActions.insert(fileName, action);
    return action;
}

// frameType selects one maker from _funcs for the frames of the timeline, as the property name
// does on the binary path. A missing type, or one with no entry in _funcs, drops the timeline
// before it is created.
Timeline* ActionTimelineCache::loadTimelineFromJson(const rapidjson::Value& json) {
    JsonValueHelper* helper = JsonValueHelper::getInstance();
    const char* frameType = helper->getStringMember(json, "frameType");
    if (!frameType) return nullptr;
    auto found = _funcs.find(frameType);
    if (found == _funcs.end()) return nullptr;

    Timeline* timeline = Timeline::create();
    if (!timeline) return nullptr;
    timeline->setActionTag(helper->getIntMember(json, "actionTag"));
    const int count = helper->getArrayMemberCount(json, "frames");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& frameJson = helper->getMemberArrayItem(json, "frames", i);
        Frame* frame = found->second(frameJson);
        if (!frame) continue;
        // The maker reads the kind's own value; index and tween are common to the kinds and are
        // set here, over whatever the maker left in them.
        frame->setFrameIndex(static_cast<unsigned int>(helper->getIntMember(frameJson, "frameIndex")));
        frame->setTween(helper->getBoolMember(frameJson, "tween", false));
        timeline->addFrame(frame);
    }
    return timeline;
}

}  // namespace quillwork::timeline
