#pragma once
// A predicate query over one record type: its arguments, the compiled SQL and the sort order.
// Results<T> (Results.h) is the typed front; this is the part that needs no template.
//
// Predicate language (format with arguments, like the app's predicate strings):
//   comparisons   key == %@, !=, <, <=, >, >=     key BETWEEN {%@, %@}    key IN %@ (a vector)
//                 key CONTAINS %@, BEGINSWITH, ENDSWITH; [c] after the operator ignores ASCII case
//   combination   AND (&&), OR (||), NOT (!), parentheses, TRUEPREDICATE, FALSEPREDICATE
//   keys          declared properties, or a key path through to-one links ("card.cardId");
//                 %K takes a key from the arguments
//   values        %@ (any %-format such as %d, %ld, %f works the same), or literals:
//                 numbers, 'text' / "text", YES/NO/true/false, nil/NULL, {a, b} lists
// Every value is bound as an SQL parameter; nothing from an argument becomes SQL text. An unknown
// property, a type mismatch or a syntax error throws StoreError::InvalidQuery.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "phone/foundation/Date.h"
#include "phone/foundation/Json.h"
#include "phone/store/Object.h"
#include "phone/store/StoreValue.h"

namespace phone {

class Schema;
class ObjectStore;
struct Property;

// One argument of a predicate.
struct QueryArg {
    enum class Kind { Null, Bool, Int, Double, String, Date, Data, Object, List };
    Kind kind = Kind::Null;
    detail::Value value;
    const Object* object = nullptr;
    std::vector<QueryArg> list;
};

namespace detail {

inline QueryArg makeArg(std::nullptr_t) { return {}; }
inline QueryArg makeArg(bool b) { QueryArg a; a.kind = QueryArg::Kind::Bool; a.value = int64_t(b ? 1 : 0); return a; }
template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
QueryArg makeArg(I i) { QueryArg a; a.kind = QueryArg::Kind::Int; a.value = static_cast<int64_t>(i); return a; }
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
QueryArg makeArg(E e) { return makeArg(static_cast<int64_t>(e)); }
template <class F, std::enable_if_t<std::is_floating_point_v<F>, int> = 0>
QueryArg makeArg(F f) { QueryArg a; a.kind = QueryArg::Kind::Double; a.value = static_cast<double>(f); return a; }
inline QueryArg makeArg(const std::string& s) { QueryArg a; a.kind = QueryArg::Kind::String; a.value = s; return a; }
inline QueryArg makeArg(const char* s) { return s ? makeArg(std::string(s)) : QueryArg(); }
inline QueryArg makeArg(Date d) { QueryArg a; a.kind = QueryArg::Kind::Date; a.value = d.timeIntervalSince1970(); return a; }
inline QueryArg makeArg(const Data& d) { QueryArg a; a.kind = QueryArg::Kind::Data; a.value = d; return a; }
inline QueryArg makeArg(const QueryArg& a) { return a; }
template <class X>
QueryArg makeArg(const std::optional<X>& o) { return o ? makeArg(*o) : QueryArg(); }
template <class U, std::enable_if_t<std::is_base_of_v<Object, U>, int> = 0>
QueryArg makeArg(const std::shared_ptr<U>& o) {
    if (!o) return {};
    QueryArg a; a.kind = QueryArg::Kind::Object; a.object = o.get(); return a;
}
// A JSON value as the app reads it from a reply: text, number, bool, null, or an array for IN.
QueryArg makeArg(const Json& j);
template <class X, std::enable_if_t<!std::is_same_v<X, uint8_t>, int> = 0>
QueryArg makeArg(const std::vector<X>& v) {
    QueryArg a; a.kind = QueryArg::Kind::List;
    for (const auto& x : v) a.list.push_back(makeArg(x));
    return a;
}

struct SortKey {
    std::string keyPath;
    bool ascending = true;
};

class Query {
public:
    Query(std::weak_ptr<ObjectStore> store, const Schema* schema) : store_(std::move(store)), schema_(schema) {}

    // Compiles the predicate and ANDs it with the ones before. Throws StoreError::InvalidQuery.
    void addPredicate(const std::string& format, const std::vector<QueryArg>& args);
    // Replaces the sort order (ties keep storage order). Throws for an unknown key.
    void setSort(const std::vector<SortKey>& keys);

    // The store, or a StoreError::InvalidatedObject exception once it is closed.
    std::shared_ptr<ObjectStore> store() const;
    const Schema& schema() const { return *schema_; }
    // "FROM ... [JOIN ...] WHERE ..." and "ORDER BY ..." in SQL, with the parameters in order.
    std::string fromWhereSql() const;
    const std::string& orderSql() const { return order_; }
    const std::vector<Value>& params() const { return params_; }

    struct Join {
        std::string prefix;  // key path up to the link, e.g. "card"
        std::string alias;
        std::string sql;
    };
    // Column SQL for a key path, adding the joins it needs. Sets *nullable when the column can be
    // NULL (optional property or through a link); *prop to the final property.
    std::string column(const std::string& keyPath, bool* nullable, const Property** prop);

private:
    std::weak_ptr<ObjectStore> store_;
    const Schema* schema_;
    std::string where_;
    std::vector<Value> params_;
    std::vector<Join> joins_;
    std::string order_ = " ORDER BY t0.\"_id\" ASC";  // storage order unless sorted
};

}  // namespace detail
}  // namespace phone
