#pragma once
// quillwork::SceneXmlConverter: turns a scene written as editor XML into a binary scene file.
// The document is <Scene Version="...">, holding one node element, an optional <Animation> and
// an optional <AnimationList>. A node element is named after its class ("Node", "Sprite",
// "Button", "ProjectNode", "SimpleAudio", ...): its reader turns the element into its options
// table, and its <Children> element holds the child nodes. The sprite sheets the readers meet
// become the file's sheet list.
//
// <Animation Duration="60" Speed="1"> holds <Timeline Property="Position" ActionTag="3">
// elements of <Frame FrameIndex="0" Tween="False" .../> key frames; a frame's values are
// attributes named by the property (X and Y for points and pairs; A, R, G, B for colours; Value
// for opacity, Z order, visibility and events; Path, Plist and Type for images; Src and Dst for
// blending; InnerActionType, AnimationName and SingleFrameIndex for nested actions), and an
// <EasingData Type="-1"> child with <Point X= Y=/> elements its easing.
// <AnimationList> holds <AnimationInfo Name="walk" StartIndex="0" EndIndex="30"/> ranges.
#include <cstdint>
#include <string>
#include <vector>

namespace quillwork {

class SceneXmlConverter {
public:
    // The binary scene, or empty bytes with `error` saying why (a document that does not parse,
    // no <Scene> root or node, or a node class that no reader of this program reads).
    static std::vector<uint8_t> convert(const std::string& xmlText, std::string* error);
};

}  // namespace quillwork
