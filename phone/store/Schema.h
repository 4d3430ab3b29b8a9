#pragma once
// The declaration of a record type: its typed properties, primary key, indexes, ignored members,
// links and lists for the object store, and its JSON key table for the mapper.
//
// A record declares it once, in a static function built with member pointers:
//
//   static const phone::Schema& schema() {
//       static const phone::Schema s = phone::SchemaBuilder<ZRCardResult>("ZRCardResult")
//           .property("resultId", &ZRCardResult::resultId)
//           .property("value", &ZRCardResult::value)
//           .link("card", &ZRCardResult::card)
//           .list("samples", &ZRCardResult::samples)
//           .primaryKey("resultId")
//           .indexed("serverResultId")
//           .ignore("tmp")
//           .jsonKeys({{"serverResultId", "card_result_id"}})
//           .build();
//       return s;
//   }
//
// Property types: bool, any integer or enum, float/double, std::string, phone::Date, phone::Data (bytes),
// phone::Json, std::optional of any of these (stored NULL when empty), std::shared_ptr<U> (a
// to-one link) and std::vector<std::shared_ptr<U>> (a to-many list) for records U (links that form
// a cycle keep each other alive, as shared_ptr does: reset one side when done). Default values
// are the member initialisers (and the constructor) of the record. A member that is not declared
// is not stored; ignore() names it so the declaration says so. build() throws phone::Exception
// (StoreError::InvalidSchema) for a wrong declaration: duplicate or reserved names, an unknown
// name in primaryKey/indexed/jsonKeys, a primary key that is neither text nor integer.
//
// Plain types that are never stored (rows of the bundled database, server objects) may declare a
// schema too, for the mapper only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/StoreError.h"
#include "phone/store/StoreValue.h"

namespace phone {

class Schema;

enum class PropertyType { Bool, Int, Double, String, Date, Data, Json, Link, List };

namespace detail {

// JSON coercions shared by every property (JsonMapper.cpp).
std::string jsonToString(const Json& j);
int64_t jsonToInt(const Json& j);
double jsonToDouble(const Json& j);
bool jsonToBool(const Json& j);
std::optional<Date> jsonToDate(const Json& j, const std::string& pattern);
Data jsonToData(const Json& j);
Json dateToJson(Date d, const std::string& pattern);
Json dataToJson(const Data& d);
Json jsonFromText(const std::string& text);
std::shared_ptr<Object> objectFromJson(const Schema& schema, const Json& j);
Json objectToJson(const Object& obj, int depth);

// How a loaded member's stored value relates to the column it was read from, so a row's
// fingerprint can be taken from the column without reading the member back: Member, the member
// may differ (narrower numbers, JSON text); Exact, the member gives back the same value; Bool,
// the same once any nonzero integer reads as 1.
enum class RowFingerprint { Member, Exact, Bool };

// Per-type conversion between a member and its stored value and JSON form.
template <class M, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr PropertyType type = PropertyType::Bool;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Bool;
    static Value toValue(bool v) { return int64_t(v ? 1 : 0); }
    static void fromValue(bool& m, const Value& v) { m = valueToInt(v) != 0; }
    static bool equals(bool m, const Value& v) {
        auto i = std::get_if<int64_t>(&v);
        return i && *i == (m ? 1 : 0);
    }
    static void view(bool m, ValueView& out) { out.setInt(m ? 1 : 0); }
    static void load(bool& m, const ValueView& v) { m = (v.kind == 1 ? v.i : valueToInt(v.toValue())) != 0; }
    static Json toJson(bool m, const std::string&) { return m; }
    static void fromJson(bool& m, const Json& j, const std::string&) { m = jsonToBool(j); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static constexpr PropertyType type = PropertyType::Int;
    static constexpr RowFingerprint rowFingerprint = sizeof(M) == 8 ? RowFingerprint::Exact : RowFingerprint::Member;
    static Value toValue(M v) { return static_cast<int64_t>(v); }
    static void fromValue(M& m, const Value& v) { m = static_cast<M>(valueToInt(v)); }
    static bool equals(M m, const Value& v) {
        auto i = std::get_if<int64_t>(&v);
        return i && *i == static_cast<int64_t>(m);
    }
    static void view(M m, ValueView& out) { out.setInt(static_cast<int64_t>(m)); }
    static void load(M& m, const ValueView& v) { m = static_cast<M>(v.kind == 1 ? v.i : valueToInt(v.toValue())); }
    static Json toJson(M m, const std::string&) { return static_cast<int64_t>(m); }
    static void fromJson(M& m, const Json& j, const std::string&) { m = static_cast<M>(jsonToInt(j)); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    using U = std::underlying_type_t<M>;
    static constexpr PropertyType type = PropertyType::Int;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Member;
    static Value toValue(M v) { return static_cast<int64_t>(static_cast<U>(v)); }
    static void fromValue(M& m, const Value& v) { m = static_cast<M>(static_cast<U>(valueToInt(v))); }
    static bool equals(M m, const Value& v) {
        auto i = std::get_if<int64_t>(&v);
        return i && *i == static_cast<int64_t>(static_cast<U>(m));
    }
    static void view(M m, ValueView& out) { out.setInt(static_cast<int64_t>(static_cast<U>(m))); }
    static void load(M& m, const ValueView& v) {
        m = static_cast<M>(static_cast<U>(v.kind == 1 ? v.i : valueToInt(v.toValue())));
    }
    static Json toJson(M m, const std::string&) { return static_cast<int64_t>(static_cast<U>(m)); }
    static void fromJson(M& m, const Json& j, const std::string&) { m = static_cast<M>(static_cast<U>(jsonToInt(j))); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static constexpr PropertyType type = PropertyType::Double;
    static constexpr RowFingerprint rowFingerprint =
        std::is_same_v<M, double> ? RowFingerprint::Exact : RowFingerprint::Member;
    static Value toValue(M v) { return static_cast<double>(v); }
    static void fromValue(M& m, const Value& v) { m = static_cast<M>(valueToDouble(v)); }
    static bool equals(M m, const Value& v) {
        auto d = std::get_if<double>(&v);
        // NaN is stored as NULL by SQLite; treat NaN == NULL as unchanged.
        if (m != m) return valueIsNull(v) || (d && *d != *d);
        return d && *d == static_cast<double>(m);
    }
    static void view(M m, ValueView& out) { out.setReal(static_cast<double>(m)); }
    static void load(M& m, const ValueView& v) { m = static_cast<M>(v.kind == 2 ? v.d : valueToDouble(v.toValue())); }
    static Json toJson(M m, const std::string&) { return static_cast<double>(m); }
    static void fromJson(M& m, const Json& j, const std::string&) { m = static_cast<M>(jsonToDouble(j)); }
};

template <>
struct FieldTraits<std::string> {
    static constexpr PropertyType type = PropertyType::String;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Exact;
    static Value toValue(const std::string& v) { return v; }
    static void fromValue(std::string& m, const Value& v) {
        if (auto s = std::get_if<std::string>(&v)) m = *s; else m = valueToString(v);
    }
    static bool equals(const std::string& m, const Value& v) {
        auto s = std::get_if<std::string>(&v);
        return s && *s == m;
    }
    static void view(const std::string& m, ValueView& out) { out.setText(m.data(), m.size()); }
    static void load(std::string& m, const ValueView& v) {
        if (v.kind == 3) m.assign(static_cast<const char*>(v.data), v.size); else m = valueToString(v.toValue());
    }
    static Json toJson(const std::string& m, const std::string&) { return m; }
    static void fromJson(std::string& m, const Json& j, const std::string&) { m = jsonToString(j); }
};

template <>
struct FieldTraits<Date> {
    static constexpr PropertyType type = PropertyType::Date;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Exact;
    static Value toValue(Date v) { return v.timeIntervalSince1970(); }
    static void fromValue(Date& m, const Value& v) { m = Date(valueToDouble(v)); }
    static bool equals(Date m, const Value& v) {
        auto d = std::get_if<double>(&v);
        return d && *d == m.timeIntervalSince1970();
    }
    static void view(Date m, ValueView& out) { out.setReal(m.timeIntervalSince1970()); }
    static void load(Date& m, const ValueView& v) { m = Date(v.kind == 2 ? v.d : valueToDouble(v.toValue())); }
    static Json toJson(Date m, const std::string& pattern) { return dateToJson(m, pattern); }
    static void fromJson(Date& m, const Json& j, const std::string& pattern) {
        m = jsonToDate(j, pattern).value_or(Date());
    }
};

template <>
struct FieldTraits<Data> {
    static constexpr PropertyType type = PropertyType::Data;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Exact;
    static Value toValue(const Data& v) { return v; }
    static void fromValue(Data& m, const Value& v) { m = valueToData(v); }
    static bool equals(const Data& m, const Value& v) {
        auto b = std::get_if<Data>(&v);
        return b && *b == m;
    }
    static void view(const Data& m, ValueView& out) { out.setBlob(m.data(), m.size()); }
    static void load(Data& m, const ValueView& v) {
        if (v.kind == 4) {
            auto b = static_cast<const uint8_t*>(v.data);
            m.assign(b, b + v.size);
        } else {
            m = valueToData(v.toValue());
        }
    }
    static Json toJson(const Data& m, const std::string&) { return dataToJson(m); }
    static void fromJson(Data& m, const Json& j, const std::string&) { m = jsonToData(j); }
};

template <>
struct FieldTraits<Json> {
    static constexpr PropertyType type = PropertyType::Json;
    static constexpr RowFingerprint rowFingerprint = RowFingerprint::Member;
    static Value toValue(const Json& v) { return v.dump(); }
    static void fromValue(Json& m, const Value& v) { m = jsonFromText(valueToString(v)); }
    static bool equals(const Json& m, const Value& v) {
        auto s = std::get_if<std::string>(&v);
        return s && *s == m.dump();
    }
    static void view(const Json& m, ValueView& out) {
        out.owned = m.dump();
        out.setText(out.owned.data(), out.owned.size());
    }
    static void load(Json& m, const ValueView& v) {
        m = jsonFromText(v.kind == 3 ? std::string(static_cast<const char*>(v.data), v.size) : valueToString(v.toValue()));
    }
    static Json toJson(const Json& m, const std::string&) { return m; }
    static void fromJson(Json& m, const Json& j, const std::string&) { m = j; }
};

template <class X>
struct FieldTraits<std::optional<X>> {
    using Inner = FieldTraits<X>;
    static constexpr PropertyType type = Inner::type;
    // NULL reads as no value and back as NULL.
    static constexpr RowFingerprint rowFingerprint = Inner::rowFingerprint;
    static Value toValue(const std::optional<X>& v) { return v ? Inner::toValue(*v) : Value(); }
    static void fromValue(std::optional<X>& m, const Value& v) {
        if (valueIsNull(v)) { m.reset(); return; }
        X x{};
        Inner::fromValue(x, v);
        m = std::move(x);
    }
    static bool equals(const std::optional<X>& m, const Value& v) {
        if (!m) return valueIsNull(v);
        return Inner::equals(*m, v);
    }
    static void view(const std::optional<X>& m, ValueView& out) {
        if (m) Inner::view(*m, out); else out.setNull();
    }
    static void load(std::optional<X>& m, const ValueView& v) {
        if (v.kind == 0) { m.reset(); return; }
        X x{};
        Inner::load(x, v);
        m = std::move(x);
    }
    static Json toJson(const std::optional<X>& m, const std::string& p) {
        return m ? Inner::toJson(*m, p) : Json();
    }
    static void fromJson(std::optional<X>& m, const Json& j, const std::string& p) {
        if (j.is_null()) { m.reset(); return; }
        if constexpr (std::is_same_v<X, Date>) {
            m = jsonToDate(j, p);  // text that does not parse leaves no date
        } else {
            X x{};
            Inner::fromJson(x, j, p);
            m = std::move(x);
        }
    }
};

template <class M>
inline constexpr bool isOptional = false;
template <class X>
inline constexpr bool isOptional<std::optional<X>> = true;

// Reads and writes one property of an object. The object is passed as a pointer to the declared
// record type (Schema::cast gives it from an Object).
class PropertyAccess {
public:
    virtual ~PropertyAccess() = default;
    virtual Value get(const void* obj) const = 0;
    virtual void set(void* obj, const Value& v) const = 0;
    virtual bool equals(const void* obj, const Value& v) const = 0;
    // The member's stored value in place (links and lists: NULL), and reading one into it.
    virtual void view(const void* obj, ValueView& out) const = 0;
    virtual void load(void* obj, const ValueView& v) const = 0;
    virtual void copy(void* dst, const void* src) const = 0;
    virtual Json toJson(const void* obj, const std::string& datePattern, int depth) const = 0;
    virtual void fromJson(void* obj, const Json& j, const std::string& datePattern) const = 0;
    // Links and lists.
    virtual std::shared_ptr<Object> link(const void*) const { return nullptr; }
    virtual void setLink(void*, std::shared_ptr<Object>) const {}
    virtual std::vector<std::shared_ptr<Object>> list(const void*) const { return {}; }
    virtual void setList(void*, std::vector<std::shared_ptr<Object>>) const {}
};

template <class T, class M>
class ScalarAccess final : public PropertyAccess {
public:
    explicit ScalarAccess(M T::*member) : member_(member) {}
    Value get(const void* o) const override { return FieldTraits<M>::toValue(ref(o)); }
    void set(void* o, const Value& v) const override { FieldTraits<M>::fromValue(ref(o), v); }
    bool equals(const void* o, const Value& v) const override { return FieldTraits<M>::equals(ref(o), v); }
    void view(const void* o, ValueView& out) const override { FieldTraits<M>::view(ref(o), out); }
    void load(void* o, const ValueView& v) const override { FieldTraits<M>::load(ref(o), v); }
    void copy(void* dst, const void* src) const override { ref(dst) = ref(src); }
    Json toJson(const void* o, const std::string& p, int) const override {
        return FieldTraits<M>::toJson(ref(o), p);
    }
    void fromJson(void* o, const Json& j, const std::string& p) const override {
        FieldTraits<M>::fromJson(ref(o), j, p);
    }

private:
    M& ref(void* o) const { return static_cast<T*>(o)->*member_; }
    const M& ref(const void* o) const { return static_cast<const T*>(o)->*member_; }
    M T::*member_;
};

// Links and lists keep no value in the record's own row: they read as NULL and take no value.
class RelationAccess : public PropertyAccess {
public:
    Value get(const void*) const override { return Value(); }
    void set(void*, const Value&) const override {}
    bool equals(const void*, const Value&) const override { return true; }
    void view(const void*, ValueView& out) const override { out.setNull(); }
    void load(void*, const ValueView&) const override {}
};

template <class T, class U>
class LinkAccess final : public RelationAccess {
public:
    explicit LinkAccess(std::shared_ptr<U> T::*member) : member_(member) {}
    void copy(void* dst, const void* src) const override { ref(dst) = ref(src); }
    Json toJson(const void* o, const std::string&, int depth) const override {
        const auto& p = ref(o);
        return p ? objectToJson(*p, depth + 1) : Json();
    }
    void fromJson(void* o, const Json& j, const std::string&) const override {
        ref(o) = std::static_pointer_cast<U>(objectFromJson(U::schema(), j));
    }
    std::shared_ptr<Object> link(const void* o) const override { return ref(o); }
    void setLink(void* o, std::shared_ptr<Object> v) const override {
        ref(o) = std::static_pointer_cast<U>(std::move(v));
    }

private:
    std::shared_ptr<U>& ref(void* o) const { return static_cast<T*>(o)->*member_; }
    const std::shared_ptr<U>& ref(const void* o) const { return static_cast<const T*>(o)->*member_; }
    std::shared_ptr<U> T::*member_;
};

template <class T, class U>
class ListAccess final : public RelationAccess {
public:
    using Vec = std::vector<std::shared_ptr<U>>;
    explicit ListAccess(Vec T::*member) : member_(member) {}
    void copy(void* dst, const void* src) const override { ref(dst) = ref(src); }
    Json toJson(const void* o, const std::string&, int depth) const override {
        Json a = Json::array();
        for (const auto& e : ref(o)) a.push_back(e ? objectToJson(*e, depth + 1) : Json());
        return a;
    }
    void fromJson(void* o, const Json& j, const std::string&) const override {
        Vec out;
        if (j.is_array())
            for (const auto& e : j)
                if (auto obj = objectFromJson(U::schema(), e)) out.push_back(std::static_pointer_cast<U>(obj));
        ref(o) = std::move(out);
    }
    std::vector<std::shared_ptr<Object>> list(const void* o) const override {
        return std::vector<std::shared_ptr<Object>>(ref(o).begin(), ref(o).end());
    }
    void setList(void* o, std::vector<std::shared_ptr<Object>> v) const override {
        Vec out;
        out.reserve(v.size());
        for (auto& e : v) out.push_back(std::static_pointer_cast<U>(std::move(e)));
        ref(o) = std::move(out);
    }

private:
    Vec& ref(void* o) const { return static_cast<T*>(o)->*member_; }
    const Vec& ref(const void* o) const { return static_cast<const T*>(o)->*member_; }
    Vec T::*member_;
};

}  // namespace detail

struct Property {
    std::string name;
    PropertyType type = PropertyType::Int;
    bool optional = false;
    bool indexed = false;
    bool primaryKey = false;
    const Schema& (*target)() = nullptr;  // the linked record type, for Link and List
    std::vector<std::string> jsonPath;    // server key or key path, split at '.'
    std::string jsonDateFormat;           // pattern for dates sent as text
    bool jsonExcluded = false;            // never read from or written to JSON
    detail::RowFingerprint rowFingerprint = detail::RowFingerprint::Member;
    std::shared_ptr<const detail::PropertyAccess> access;
    // The schema version that added it (0: every version had it). A store of an older version
    // does not store it, and the salvage of an older file knows that file's rows lack it.
    uint64_t addedIn = 0;

    bool isColumn() const { return type != PropertyType::List; }
};

class Schema {
public:
    const std::string& className() const { return name_; }
    const std::vector<Property>& properties() const { return properties_; }
    // The property of that name, or nullptr.
    const Property* property(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &properties_[it->second];
    }
    int propertyIndex(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? -1 : static_cast<int>(it->second);
    }
    const Property* primaryKey() const { return pk_ < 0 ? nullptr : &properties_[pk_]; }
    const std::vector<std::string>& ignored() const { return ignored_; }
    // Whether the type derives from phone::Object and can live in a store.
    bool isStorable() const { return create_ != nullptr; }
    std::type_index type() const { return type_; }

    // A new object of the type with its defaults (storable types only).
    std::shared_ptr<Object> create() const { return create_(); }
    // A new object whose stored columns a row is about to overwrite: built with the type's
    // RowLoad constructor when it has one (Object.h), else as create() does. Owned by the
    // caller, who deletes it through Object's virtual destructor (a store hands it to a
    // shared_ptr of its own, see ObjectStore.cpp).
    Object* newForRow() const { return newForRow_(); }
    // The object as a pointer to the declared type, for the property accessors.
    void* cast(Object& o) const { return cast_(&o); }
    const void* cast(const Object& o) const { return cast_(const_cast<Object*>(&o)); }
    // Runs the type's setter hook after the mapper set a property.
    void runSetHook(void* obj, const std::string& property) const {
        if (onSet_) onSet_(obj, property);
    }
    const std::string& jsonDateFormat() const { return jsonDateFormat_; }

private:
    template <class T>
    friend class SchemaBuilder;
    Schema() : type_(typeid(void)) {}

    std::string name_;
    std::vector<Property> properties_;
    std::unordered_map<std::string, size_t> byName_;
    int pk_ = -1;
    std::vector<std::string> ignored_;
    std::type_index type_;
    std::shared_ptr<Object> (*create_)() = nullptr;
    Object* (*newForRow_)() = nullptr;
    void* (*cast_)(Object*) = nullptr;
    std::function<void(void*, const std::string&)> onSet_;
    std::string jsonDateFormat_;
};

template <class T>
class SchemaBuilder {
public:
    explicit SchemaBuilder(std::string className) { s_.name_ = std::move(className); s_.type_ = typeid(T); }

    // A stored scalar property (bool, integer, floating, text, Date, Data, Json, optional of those).
    template <class B, class M>
    SchemaBuilder& property(const std::string& name, M B::*member) {
        static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>, "member of another class");
        static_assert(!isLinkType<M>::value, "declare shared_ptr members with link() or list()");
        Property p;
        p.name = name;
        p.type = detail::FieldTraits<M>::type;
        p.optional = detail::isOptional<M>;
        p.rowFingerprint = detail::FieldTraits<M>::rowFingerprint;
        p.access = std::make_shared<detail::ScalarAccess<T, M>>(static_cast<M T::*>(member));
        return add(std::move(p));
    }
    // A to-one link to another record type (nullptr when none).
    template <class B, class U>
    SchemaBuilder& link(const std::string& name, std::shared_ptr<U> B::*member) {
        static_assert(std::is_base_of_v<Object, U>, "a link targets a record (phone::Object)");
        Property p;
        p.name = name;
        p.type = PropertyType::Link;
        p.optional = true;
        p.target = &U::schema;
        p.access = std::make_shared<detail::LinkAccess<T, U>>(static_cast<std::shared_ptr<U> T::*>(member));
        return add(std::move(p));
    }
    // A to-many list of another record type, kept in order.
    template <class B, class U>
    SchemaBuilder& list(const std::string& name, std::vector<std::shared_ptr<U>> B::*member) {
        static_assert(std::is_base_of_v<Object, U>, "a list holds records (phone::Object)");
        Property p;
        p.name = name;
        p.type = PropertyType::List;
        p.target = &U::schema;
        p.access = std::make_shared<detail::ListAccess<T, U>>(
            static_cast<std::vector<std::shared_ptr<U>> T::*>(member));
        return add(std::move(p));
    }
    // Marks a declared text or integer property as the primary key (one object per key).
    SchemaBuilder& primaryKey(const std::string& name) { pkName_ = name; return *this; }
    // Declares a primary key property in one step.
    template <class B, class M>
    SchemaBuilder& primaryKey(const std::string& name, M B::*member) {
        property(name, member);
        return primaryKey(name);
    }
    SchemaBuilder& indexed(const std::string& name) { indexedNames_.push_back(name); return *this; }
    // Names the schema version that added a stored property. Declared after every property of
    // older versions, so that a file made at any version and one migrated to it (which appends
    // the new columns) lay out their columns alike.
    SchemaBuilder& addedIn(const std::string& name, uint64_t version) { addedIn_.emplace_back(name, version); return *this; }
    // Names a member that is deliberately not stored.
    SchemaBuilder& ignore(const std::string& name) { s_.ignored_.push_back(name); return *this; }

    // JSON key table: property name -> server key or key path ("result.punch_date").
    SchemaBuilder& jsonKeys(std::initializer_list<std::pair<const char*, const char*>> keys) {
        for (const auto& k : keys) jsonKeys_.emplace_back(k.first, k.second);
        return *this;
    }
    SchemaBuilder& jsonKey(const std::string& property, const std::string& key) {
        jsonKeys_.emplace_back(property, key);
        return *this;
    }
    // Pattern ("yyyy-MM-dd HH:mm:ss") for a Date property sent as text; without a property name,
    // the default for every Date property of the type.
    SchemaBuilder& jsonDateFormat(const std::string& property, const std::string& pattern) {
        dateFormats_.emplace_back(property, pattern);
        return *this;
    }
    SchemaBuilder& jsonDateFormat(const std::string& pattern) { s_.jsonDateFormat_ = pattern; return *this; }
    // Properties the mapper neither reads nor writes.
    SchemaBuilder& jsonExclude(std::initializer_list<const char*> names) {
        for (auto n : names) excluded_.emplace_back(n);
        return *this;
    }
    // Called after the mapper set a property, for setter side effects (derived fields).
    SchemaBuilder& jsonOnSet(std::function<void(T&, const std::string& property)> hook) {
        s_.onSet_ = [hook = std::move(hook)](void* o, const std::string& p) { hook(*static_cast<T*>(o), p); };
        return *this;
    }

    Schema build() {
        auto bad = [this](const std::string& what) {
            throwStoreError(StoreError::InvalidSchema, "record " + s_.name_ + ": " + what);
        };
        if (!validName(s_.name_)) bad("invalid class name");
        if (!pkName_.empty()) {
            int i = s_.propertyIndex(pkName_);
            if (i < 0) bad("primary key '" + pkName_ + "' is not a declared property");
            Property& p = s_.properties_[i];
            if ((p.type != PropertyType::String && p.type != PropertyType::Int) || p.optional)
                bad("primary key '" + pkName_ + "' must be a text or integer property");
            p.primaryKey = true;
            s_.pk_ = i;
        }
        for (const auto& n : indexedNames_) {
            int i = s_.propertyIndex(n);
            if (i < 0) bad("indexed '" + n + "' is not a declared property");
            if (s_.properties_[i].type == PropertyType::List) bad("a list cannot be indexed");
            s_.properties_[i].indexed = true;
        }
        for (const auto& n : s_.ignored_)
            if (s_.property(n)) bad("'" + n + "' is both declared and ignored");
        for (const auto& [n, version] : addedIn_) {
            int i = s_.propertyIndex(n);
            if (i < 0) bad("addedIn of unknown property '" + n + "'");
            if (s_.properties_[i].primaryKey) bad("the primary key '" + n + "' was there from the first version");
            s_.properties_[i].addedIn = version;
        }
        uint64_t newest = 0;
        for (const auto& p : s_.properties_) {
            if (!p.isColumn()) continue;
            if (p.addedIn < newest) bad("'" + p.name + "' is declared after a property of a later version");
            newest = p.addedIn;
        }
        for (const auto& [prop, key] : jsonKeys_) {
            int i = s_.propertyIndex(prop);
            if (i < 0) bad("JSON key for unknown property '" + prop + "'");
            s_.properties_[i].jsonPath = splitPath(key);
            if (s_.properties_[i].jsonPath.empty()) bad("empty JSON key for '" + prop + "'");
        }
        for (const auto& [prop, pattern] : dateFormats_) {
            int i = s_.propertyIndex(prop);
            if (i < 0) bad("date format for unknown property '" + prop + "'");
            s_.properties_[i].jsonDateFormat = pattern;
        }
        for (const auto& n : excluded_) {
            int i = s_.propertyIndex(n);
            if (i < 0) bad("JSON exclusion of unknown property '" + n + "'");
            s_.properties_[i].jsonExcluded = true;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            s_.create_ = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
            s_.newForRow_ = []() -> Object* {
                if constexpr (std::is_constructible_v<T, RowLoad>) return new T(RowLoad{});
                else return new T();
            };
            s_.cast_ = [](Object* o) -> void* { return static_cast<void*>(static_cast<T*>(o)); };
        } else {
            s_.cast_ = nullptr;
        }
        return std::move(s_);
    }

private:
    template <class M>
    struct isLinkType : std::false_type {};
    template <class U>
    struct isLinkType<std::shared_ptr<U>> : std::true_type {};
    template <class U>
    struct isLinkType<std::vector<std::shared_ptr<U>>> : std::true_type {};

    static bool validName(const std::string& n) {
        if (n.empty() || n[0] == '_' || (n[0] >= '0' && n[0] <= '9')) return false;
        for (char c : n)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                return false;
        return true;
    }
    static std::vector<std::string> splitPath(const std::string& key) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= key.size()) {
            size_t dot = key.find('.', start);
            if (dot == std::string::npos) dot = key.size();
            if (dot == start) return {};
            out.push_back(key.substr(start, dot - start));
            start = dot + 1;
        }
        return out;
    }
    SchemaBuilder& add(Property p) {
        if (!validName(p.name))
            throwStoreError(StoreError::InvalidSchema, "record " + s_.name_ + ": invalid property name '" + p.name + "'");
        if (s_.property(p.name))
            throwStoreError(StoreError::InvalidSchema, "record " + s_.name_ + ": property '" + p.name + "' declared twice");
        p.jsonPath = {p.name};
        s_.byName_[p.name] = s_.properties_.size();
        s_.properties_.push_back(std::move(p));
        return *this;
    }

    Schema s_;
    std::string pkName_;
    std::vector<std::string> indexedNames_;
    std::vector<std::pair<std::string, uint64_t>> addedIn_;
    std::vector<std::pair<std::string, std::string>> jsonKeys_;
    std::vector<std::pair<std::string, std::string>> dateFormats_;
    std::vector<std::string> excluded_;
};

}  // namespace phone
