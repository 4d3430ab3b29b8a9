#pragma once
// quillwork::ComExtensionData: the node component that carries what the editor gives a node and
// the engine's node has no place for: its action tag (read by the timeline action to bind its
// timelines) and a free custom-property text for the application.
#include <string>

#include "quillon/2d/QLComponent.h"

namespace quillwork {

namespace timeline {
class ActionTimelineData;
}

class ComExtensionData : public quillon::Component {
public:
    // The component's name, and the key under which nodes are asked for it.
    static const char* const COMPONENT_NAME;

    static ComExtensionData* create();
    static quillon::Ref* createInstance();

    ~ComExtensionData() override;

    bool init() override;
    // Its owner entering or leaving the scene, or adding or removing it, concerns it not.
    void onEnter() override {}
    void onExit() override { onRemove(); }
    void onAdd() override {}
    void onRemove() override {}

    virtual void setCustomProperty(const std::string& customProperty) { _customProperty = customProperty; }
    virtual std::string getCustomProperty() const { return _customProperty; }
    virtual void setActionTag(int actionTag);
    virtual int getActionTag() const;

protected:
    friend struct quillon::CreateAccess;
    ComExtensionData();

    std::string _customProperty;
    timeline::ActionTimelineData* _timelineData = nullptr;  // retained
};

}  // namespace quillwork
