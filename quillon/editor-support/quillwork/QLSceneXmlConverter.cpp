/*
 * Turns scene XML into the bytes of one FlatBuffers scene file. The parsed document is walked
 * twice over: convertNode recurses through the node element and lets a reader per class build its
 * options, then convertAnimation turns timelines into key frame tables. Both write into one shared
 * builder, where a table's strings, vectors and inner tables must be finished before the table
 * itself is opened, so the code works from the leaves up. A failed node leaves its reason in
 * ConverterState, and the sprite sheet names are collected through the QwbSerializer singleton,
 * which is emptied before and after.
 */
#include "quillon/editor-support/quillwork/QLSceneXmlConverter.h"

#include <tinyxml2.h>

#include <flatbuffers/flatbuffers.h>

#include <algorithm>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLComAudioReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReaderProtocol.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLProjectNodeReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderResources.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

namespace {

using Builder = flatbuffers::FlatBufferBuilder;

// Lives for one conversion. A non-empty error is the failure signal; the zero offset returned
// along with it is not tested, since zero also means an absent table.
struct ConverterState {
    Builder builder;
    std::string error;
};

// Absent attributes read as the reader's defaults.
float converterFloat(const tinyxml2::XMLElement* e, const char* name, float fallback = 0) {
    // The fallback covers a missing attribute; one that is present but empty still goes to the
    // parser.
    const char* text = e->Attribute(name);
    return text ? xml::toFloat(text) : fallback;
}
int converterInt(const tinyxml2::XMLElement* e, const char* name, int fallback = 0) {
    const char* text = e->Attribute(name);
    return text ? xml::toInt(text) : fallback;
}
std::string converterText(const tinyxml2::XMLElement* e, const char* name) {
    const char* text = e->Attribute(name);
    return text ? text : "";
}

// Writes a node after its whole subtree: first the options, then the children, then the node's own
// table. The root has depth 0, so 65 levels pass and the 66th fails, which bounds the recursion on
// the call stack.
flatbuffers::Offset<qwb::NodeTree> convertNode(ConverterState& state, const tinyxml2::XMLElement* element, int depth) {
    if (depth > 64) {
        state.error = "the node tree is nested too deeply";
        return 0;
    }
    const std::string className = element->Name();
    NodeReaderProtocol* reader = nullptr;
    // Two classes have fixed readers. Other names go through the object factory under their legacy
    // widget name with "Reader" appended, and the cast turns an object that is no node reader into
    // null, so it ends in the same error as an unknown class.
    if (className == "ProjectNode") {
        reader = ProjectNodeReader::getInstance();
    } else if (className == "SimpleAudio") {
        reader = ComAudioReader::getInstance();
    } else {
        reader = dynamic_cast<NodeReaderProtocol*>(quillon::ObjectFactory::getInstance()->createObject(
            quillon::QWLoader::getLegacyWidgetClassName(className) + "Reader"));
    }
    if (!reader) {
        state.error = "no reader reads nodes of class \"" + className + "\"";
        return 0;
    }
    Builder& b = state.builder;
    // The reader writes into the shared builder, so it has to run while no table of this function
    // is open.
    auto options = reader->buildOptionsFromXml(element, &b);
    std::vector<flatbuffers::Offset<qwb::NodeTree>> children;
    if (const tinyxml2::XMLElement* list = element->FirstChildElement("Children")) {
        for (const tinyxml2::XMLElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
            auto entry = convertNode(state, child, depth + 1);
            // The first failing child stops the walk at each level above it. What the builder
            // holds by then is dropped, because convert returns empty bytes.
            if (!state.error.empty()) return 0;
            children.push_back(entry);
        }
    }
    auto classText = b.CreateString(className);
    auto childVector = b.CreateVector(children);
    // The raw offset is retagged as AnyOptions, the one type the holder declares for the options
    // of every class; the class name goes into the same node table.
    auto holder = qwb::CreateOptionsHolder(b, flatbuffers::Offset<qwb::AnyOptions>(options.o));
    // The last string is made while the arguments are evaluated, so it is complete before
    // CreateNodeTree opens its table.
    return qwb::CreateNodeTree(b, classText, childVector, holder, b.CreateString(""));
}

// Must be called before the frame's table is opened. A frame without EasingData gives offset 0,
// which FlatBuffers treats as a field left out.
flatbuffers::Offset<qwb::EasingTable> convertEasing(Builder& b, const tinyxml2::XMLElement* frame) {
    const tinyxml2::XMLElement* easing = frame->FirstChildElement("EasingData");
    if (!easing) return 0;
    std::vector<qwb::Float2Struct> points;
    for (const tinyxml2::XMLElement* p = easing->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
        points.emplace_back(converterFloat(p, "X"), converterFloat(p, "Y"));
    }
    // Without points the vector is left out instead of being written empty; the easing type is
    // stored either way, as -1 when the attribute is missing.
    auto pointVector = points.empty() ? 0 : b.CreateVectorOfStructs(points);
    return qwb::CreateEasingTable(b, converterInt(easing, "Type", -1), pointVector);
}

// KeyFrameHolder has one field per kind of key frame, and the argument position picks the field: a
// colour table goes third, after two zeros for the absent point and pair tables. A new kind needs
// its own position here, matching the schema.
flatbuffers::Offset<qwb::KeyFrameHolder> convertFrame(Builder& b, const std::string& property,
                                                      const tinyxml2::XMLElement* frame) {
    const int index = converterInt(frame, "FrameIndex");
    const char* tweenText = frame->Attribute("Tween");
    // A frame without a Tween attribute counts as tweened.
    const bool tween = !tweenText || xml::toFlag(tweenText);
    auto easing = convertEasing(b, frame);
    if (property == "Position") {
        const qwb::Float2Struct point(converterFloat(frame, "X"), converterFloat(frame, "Y"));
        auto table = qwb::CreatePointKeyFrame(b, index, tween, &point, easing);
        return qwb::CreateKeyFrameHolder(b, table);
    }
    if (property == "Scale" || property == "RotationSkew" || property == "AnchorPoint") {
        // A missing scale axis falls back to 1, so the node keeps its size, while a missing skew
        // or anchor value falls back to 0.
        const qwb::Float2Struct value(converterFloat(frame, "X", property == "Scale" ? 1.0f : 0.0f),
                                      converterFloat(frame, "Y", property == "Scale" ? 1.0f : 0.0f));
        auto table = qwb::CreatePairKeyFrame(b, index, tween, &value, easing);
        return qwb::CreateKeyFrameHolder(b, 0, table);
    }
    if (property == "CColor") {
        // Missing channels read as 255, so a frame giving just R="0" is opaque with full green and
        // blue. The cast keeps the low eight bits: 256 is stored as 0.
        const qwb::Byte4Struct color(static_cast<uint8_t>(converterInt(frame, "A", 255)),
                                     static_cast<uint8_t>(converterInt(frame, "R", 255)),
                                     static_cast<uint8_t>(converterInt(frame, "G", 255)),
                                     static_cast<uint8_t>(converterInt(frame, "B", 255)));
        auto table = qwb::CreateColorKeyFrame(b, index, tween, &color, easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, table);
    }
    if (property == "FileData") {
        // The resource writes its own table into the builder, so it is finished before the texture
        // key frame is begun.
        XmlResource resource;
        resource.read(frame, &b, true);
        auto file = resource.write(&b);
        auto table = qwb::CreateTextureKeyFrame(b, index, tween, file, easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, table);
    }
    if (property == "FrameEvent") {
        auto name = b.CreateString(converterText(frame, "Value"));
        auto table = qwb::CreateEventKeyFrame(b, index, tween, name, easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, table);
    }
    if (property == "Alpha" || property == "ZOrder") {
        // Without a Value the frame means full opacity for Alpha and order 0 for ZOrder.
        auto table = qwb::CreateIntKeyFrame(b, index, tween, converterInt(frame, "Value", property == "Alpha" ? 255 : 0), easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, table);
    }
    if (property == "VisibleForFrame") {
        const char* value = frame->Attribute("Value");
        auto table = qwb::CreateBoolKeyFrame(b, index, tween, !value || xml::toFlag(value), easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, 0, table);
    }
    if (property == "ActionValue") {
        auto name = b.CreateString(converterText(frame, "AnimationName"));
        auto table = qwb::CreateInnerActionKeyFrame(b, index, tween, converterInt(frame, "InnerActionType"), name,
                                                    converterInt(frame, "SingleFrameIndex"), easing);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, 0, 0, table);
    }
    if (property == "BlendFunc") {
        const qwb::BlendFuncStruct blend(converterInt(frame, "Src", 1), converterInt(frame, "Dst", 771));
        auto table = qwb::CreateBlendKeyFrame(b, index, tween, &blend);
        return qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, 0, 0, 0, table);
    }
    // A property the loader does not know keeps its frames out; the loader reports them.
    return qwb::CreateKeyFrameHolder(b);
}

// A missing animation gives offset 0, so the scene file has no action. Timelines and frames keep
// the document's order; nothing here sorts them by FrameIndex.
flatbuffers::Offset<qwb::ActionTable> convertAnimation(Builder& b, const tinyxml2::XMLElement* animation) {
    if (!animation) return 0;
    std::vector<flatbuffers::Offset<qwb::TimelineTable>> timelines;
    for (const tinyxml2::XMLElement* t = animation->FirstChildElement("Timeline"); t; t = t->NextSiblingElement("Timeline")) {
        const std::string property = converterText(t, "Property");
        std::vector<flatbuffers::Offset<qwb::KeyFrameHolder>> frames;
        for (const tinyxml2::XMLElement* f = t->FirstChildElement("Frame"); f; f = f->NextSiblingElement("Frame")) {
            frames.push_back(convertFrame(b, property, f));
        }
        auto propertyText = b.CreateString(property);
        auto frameVector = b.CreateVector(frames);
        timelines.push_back(qwb::CreateTimelineTable(b, propertyText, converterInt(t, "ActionTag"), frameVector));
    }
    auto timelineVector = b.CreateVector(timelines);
    return qwb::CreateActionTable(b, converterInt(animation, "Duration"), converterFloat(animation, "Speed", 1.0f),
                                  timelineVector);
}

}  // namespace

// An empty result marks failure. The error string is written on failure alone, so a caller that
// reuses one must test the bytes and not the string; a null pointer is accepted.
std::vector<uint8_t> SceneXmlConverter::convert(const std::string& xmlText, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<uint8_t>();
    };
    tinyxml2::XMLDocument document;
    if (document.Parse(xmlText.c_str(), xmlText.size()) != tinyxml2::XML_SUCCESS) {
        return fail(std::string("the XML does not parse: ") + document.ErrorStr());
    }
    const tinyxml2::XMLElement* scene = document.RootElement();
    if (!scene || std::string(scene->Name()) != "Scene") return fail("the document's root is no <Scene> element");

    const tinyxml2::XMLElement* nodeElement = nullptr;
    // The first child that is neither Animation nor AnimationList is taken as the scene's node,
    // wherever it stands among them. Further node elements are not looked at.
    for (const tinyxml2::XMLElement* e = scene->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (name != "Animation" && name != "AnimationList") {
            nodeElement = e;
            break;
        }
    }
    if (!nodeElement) return fail("the scene holds no node");

    QwbSerializer* serializer = QwbSerializer::getInstance();
    // The serializer is shared by the whole process, so names left by earlier work are cleared
    // before the readers run. For the same reason two conversions must not overlap.
    serializer->clearSpriteSheets();
    ConverterState state;
    Builder& b = state.builder;
    auto tree = convertNode(state, nodeElement, 0);
    // Checked before the animation is converted, as a tree offset from a failed walk must not
    // reach the scene table.
    if (!state.error.empty()) return fail(state.error);
    auto action = convertAnimation(b, scene->FirstChildElement("Animation"));

    std::vector<flatbuffers::Offset<qwb::AnimationRange>> ranges;
    if (const tinyxml2::XMLElement* list = scene->FirstChildElement("AnimationList")) {
        for (const tinyxml2::XMLElement* info = list->FirstChildElement("AnimationInfo"); info;
             info = info->NextSiblingElement("AnimationInfo")) {
            auto name = b.CreateString(converterText(info, "Name"));
            ranges.push_back(qwb::CreateAnimationRange(b, name, converterInt(info, "StartIndex"), converterInt(info, "EndIndex")));
        }
    }
    // Each sheet once, in the order first met.
    std::vector<std::string> sheets;
    // Fetched after both the nodes and the animation are converted and before the list is cleared.
    // Empty names are dropped: "a", "b", "a" and an empty one give "a", "b".
    for (const std::string& sheet : serializer->spriteSheetNames(&b)) {
        if (!sheet.empty() && std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
    }
    serializer->clearSpriteSheets();
    auto textures = b.CreateVectorOfStrings(sheets);
    const char* version = scene->Attribute("Version");
    auto versionText = b.CreateString(version ? version : "2.1.0.0");
    auto rangeVector = b.CreateVector(ranges);
    // The literal 0 leaves that field out of the scene table. The finished bytes are copied into
    // the result because the builder's memory goes away with the state.
    b.Finish(qwb::CreateSceneFile(b, versionText, textures, 0, tree, action, rangeVector));
    return std::vector<uint8_t>(b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize());
}

}  // namespace quillwork
