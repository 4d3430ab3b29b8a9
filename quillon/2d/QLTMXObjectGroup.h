#pragma once
// quillon::TMXObjectGroup: one object group of a TMX map, as the TMX reader fills it: a name, an
// offset in pixels, properties, and its objects (each a map of its attributes in engine points,
// y upwards).
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLValue.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup();
    ~TMXObjectGroup() override;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    ValueVector& getObjects() { return _objects; }
    const ValueVector& getObjects() const { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

    // The property's value, or a null Value.
    Value getProperty(const std::string& propertyName) const;
    // The first object whose "name" is the name, or an empty map.
    ValueMap getObject(const std::string& objectName) const;

protected:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

NS_QL_END
