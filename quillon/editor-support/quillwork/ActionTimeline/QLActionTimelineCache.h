#pragma once
// quillwork::timeline::ActionTimelineCache: turns the animation stored with a scene (the action
// table of a binary scene file, or the "action" object of a JSON scene) into a timeline action,
// and keeps one prototype per file name, as the caller spelled it, for the life of the process.
// Callers that play an animation get a copy; the prototypes are never run.
//
// Engine thread only: the cache is made on first use without a lock.
#include <functional>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "quillon/base/QLData.h"
#include "quillon/base/QLMap.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"

namespace qwb {
struct TimelineTable;
struct KeyFrameHolder;
struct EasingTable;
}  // namespace qwb

namespace quillwork::timeline {

class ActionTimelineCache {
public:
    using FrameCreateFunc = std::function<Frame*(const rapidjson::Value& json)>;

    static ActionTimelineCache* getInstance();

    // A new copy of the file's prototype, or null when the file cannot be loaded.
    ActionTimeline* createActionFromBinaryFile(const std::string& fileName);
    ActionTimeline* createActionFromJsonFile(const std::string& fileName);

    // The prototype, cached or newly loaded; null on failure (nothing is cached then).
    ActionTimeline* loadAnimationActionWithFlatBuffersFile(const std::string& fileName);
    // As above, built from the given bytes of the named file (which must exist: it is the key).
    ActionTimeline* loadAnimationWithDataBuffer(const quillon::Data& data, const std::string& fileName);
    ActionTimeline* loadActionFromJsonFile(const std::string& fileName);
    ActionTimeline* loadActionFromJsonContent(const std::string& fileName, const std::string& content);

    // A new action from binary scene bytes, not cached; null when the bytes fail verification.
    // `source` names the file in the log lines of names it gives that are refused.
    ActionTimeline* buildActionFromBinaryData(const quillon::Data& data, const std::string& source = std::string());

protected:
    ActionTimelineCache();

    Timeline* loadTimelineWithFlatBuffers(const qwb::TimelineTable* timeline);
    Timeline* loadTimelineFromJson(const rapidjson::Value& json);
    // loadActionFromJsonContent's work once its text has been read into a document.
    ActionTimeline* loadActionFromJsonDocument(const std::string& fileName, const rapidjson::Value& document);
    // The key frame that the property's kind reads from the holder; null when the holder lacks
    // that kind's table or its value.
    Frame* frameForProperty(const std::string& property, const qwb::KeyFrameHolder* holder);
    void applyEasingData(Frame* frame, const qwb::EasingTable* easing);

    std::unordered_map<std::string, FrameCreateFunc> _funcs;
    // The file whose timelines are being built, for the log lines.
    std::string _source;
    quillon::Map<std::string, ActionTimeline*> _animationActions;
};

}  // namespace quillwork::timeline
