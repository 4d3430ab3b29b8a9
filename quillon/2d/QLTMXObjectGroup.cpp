/*
 * Looks up a group's properties by key and its objects by name, returning copies, so changing a
 * result leaves the group unchanged.
 */
#include "quillon/2d/QLTMXObjectGroup.h"

NS_QL_BEGIN

TMXObjectGroup::TMXObjectGroup() { _properties.max_load_factor(1.0f); }

TMXObjectGroup::~TMXObjectGroup() = default;

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto it = _properties.find(propertyName);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& v : _objects) {
        // Entries that are not maps, or have no usable "name", are passed over; with duplicate
        // names the first wins.
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& dict = v.asValueMap();
        auto it = dict.find("name");
        if (it != dict.end() && !it->second.isNull() && it->second.asString() == objectName) return dict;
    }
    return ValueMap();
}

NS_QL_END
