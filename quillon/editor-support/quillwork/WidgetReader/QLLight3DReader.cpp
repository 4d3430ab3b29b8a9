/*
 * Carries a light entry from editor XML to a FlatBuffers table, and from such a table to a
 * container node with a light as its child. Placement is handed to Node3DReader in both
 * directions, so the code here deals only with the light's own fields. The type numbers 0 to 3
 * chosen while reading the XML are the cases createNodeFromOptions switches on, so the two lists
 * must change together.
 */
#include "quillon/editor-support/quillwork/WidgetReader/QLLight3DReader.h"

#include <tinyxml2.h>

#include <cstring>

#include "quillon/2d/QLLight.h"
#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderInstance.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLReaderXml.h"

namespace quillwork {

QUILLWORK_REGISTER_READER(Light3DReader)

flatbuffers::Offset<flatbuffers::Table> Light3DReader::buildOptionsFromXml(const tinyxml2::XMLElement* element,
                                                                             flatbuffers::FlatBufferBuilder* builder) {
    // Must be complete before the light's table is started, because a FlatBufferBuilder cannot
    // build one table inside another.
    auto node3D = Node3DReader::getInstance()->buildOptionsFromXml(element, builder);
    bool enabled = true;
    // These values stand for attributes the element lacks; a type text that matches none of the
    // four names also leaves 0, a directional light.
    int type = 0, flag = 0;
    float intensity = 1, range = 5, outerAngle = 30;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next()) {
        const char* key = a->Name();
        const char* value = a->Value();
        if (xml::is(key, "Type")) {
            if (xml::is(value, "DIRECTIONAL")) type = 0;
            else if (xml::is(value, "POINT")) type = 1;
            else if (xml::is(value, "SPOT")) type = 2;
            else if (xml::is(value, "AMBIENT")) type = 3;
        } else if (xml::is(key, "Flag")) {
            // The number becomes a bit position: "LIGHT3" gives 1 << 3 = 8. The whole text must
            // match, so "LIGHT13" leaves the flag at 0.
            for (int n = 0; n <= 12; ++n) {
                if (std::strcmp(value, ("LIGHT" + std::to_string(n)).c_str()) == 0) flag = 1 << n;
            }
        } else if (xml::is(key, "Intensity")) {
            intensity = xml::toFloat(value);
        } else if (xml::is(key, "Range")) {
            range = xml::toFloat(value);
        } else if (xml::is(key, "OuterAngle")) {
            outerAngle = xml::toFloat(value);
        } else if (xml::is(key, "Enable")) {
            enabled = xml::toFlag(value);
        }
    }
    auto table = qwb::CreateLight3DOptions(*builder, flatbuffers::Offset<qwb::Node3DOptions>(node3D.o), enabled, type,
                                           flag, intensity, range, outerAngle);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void Light3DReader::applyOptions(quillon::Node* node, const flatbuffers::Table* table) {
    if (!node || !table) return;
    // Touches the container's placement only; the light's colour, range and intensity are set
    // once, in createNodeFromOptions.
    Node3DReader::getInstance()->applyOptions(node, asTable(optionsAs<qwb::Light3DOptions>(table)->node3DOptions()));
}

quillon::Node* Light3DReader::createNodeFromOptions(const flatbuffers::Table* table) {
    quillon::Node* container = quillon::Node::create();
    if (!container || !table) return container;
    const auto* options = optionsAs<qwb::Light3DOptions>(table);
    const quillon::Color3B white(255, 255, 255);
    const quillon::Vec3 forward(0, 0, 1), origin(0, 0, 0);
    quillon::BaseLight* light = nullptr;
    switch (options->type()) {
        case 0: light = quillon::DirectionLight::create(forward, white); break;
        case 1: light = quillon::PointLight::create(origin, white, options->range()); break;
        // With the XML default of 30 degrees the outer angle becomes 15 degrees, about 0.262
        // radians; the inner angle is 0.
        case 2:
            // The editor's angle is the whole cone; the light takes half of it, in radians.
            light = quillon::SpotLight::create(forward, origin, white, 0, options->outerAngle() * 0.5f * 0.017453292f,
                                               options->range());
            break;
        case 3: light = quillon::AmbientLight::create(white); break;
        default: break;
    }
    // An unknown type leaves no light, yet the container is still placed and returned.
    if (light) {
        // A negative intensity is no light at all: 0.
        light->setIntensity(options->intensity() > 0 ? options->intensity() : 0.0f);
        light->setEnabled(options->enable());
        light->setLightFlag(static_cast<quillon::LightFlag>(options->flag()));
        container->addChild(light);
    }
    applyOptions(container, table);
    return container;
}

bool Light3DReader::verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) {
    // FlatBuffers accessors do no bounds checks, so a table from a loaded buffer has to pass this
    // before the methods above read it.
    return verifyOptionsAs<qwb::Light3DOptions>(verifier, options);
}

}  // namespace quillwork
