#pragma once
// The records of one type that match a query, in order. Results are live: each access after a
// change in the store runs the query again. Iterating works on the list as it was when the loop
// began, so deleting inside a loop is safe.
//
//   auto cards = store->objects<ZRCalendarCard>()
//                    .where("cardId == %@ AND type IN %@", cardId, std::vector<int64_t>{1, 2})
//                    .sorted("timeIntervalSince1970");
//   for (const auto& card : cards) ...;   cards.count();   cards.first();   cards[0];
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "phone/store/Query.h"
#include "phone/store/StoreError.h"

namespace phone {

namespace detail {
using ObjectList = std::vector<std::shared_ptr<Object>>;
// Implemented by the store (ObjectStore.cpp).
ObjectList runQuery(const Query& q, int64_t limit);
size_t runCount(const Query& q);
uint64_t storeVersion(const Query& q);
}  // namespace detail

template <class T>
class Results {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<T>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::shared_ptr<T>;
        iterator() = default;
        iterator(std::shared_ptr<const detail::ObjectList> rows, size_t i) : rows_(std::move(rows)), i_(i) {}
        std::shared_ptr<T> operator*() const { return std::static_pointer_cast<T>((*rows_)[i_]); }
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { iterator t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const {
            if (!rows_ || !o.rows_) return atEnd() == o.atEnd();
            return i_ == o.i_;
        }
        bool operator!=(const iterator& o) const { return !(*this == o); }

    private:
        bool atEnd() const { return !rows_ || i_ >= rows_->size(); }
        std::shared_ptr<const detail::ObjectList> rows_;
        size_t i_ = 0;
    };

    Results(std::weak_ptr<ObjectStore> store, const Schema* schema)
        : q_(std::make_shared<detail::Query>(std::move(store), schema)) {}

    // The results that also match the predicate (see Query.h for the language).
    template <class... A>
    Results where(const std::string& format, A&&... args) const {
        Results r(*this, std::make_shared<detail::Query>(*q_));
        r.q_->addPredicate(format, std::vector<QueryArg>{detail::makeArg(std::forward<A>(args))...});
        return r;
    }
    // The same results ordered by a property (or a key path through links); replaces any order.
    Results sorted(const std::string& keyPath, bool ascending = true) const {
        return sorted(std::vector<detail::SortKey>{{keyPath, ascending}});
    }
    Results sorted(const std::vector<detail::SortKey>& keys) const {
        Results r(*this, std::make_shared<detail::Query>(*q_));
        r.q_->setSort(keys);
        return r;
    }

    size_t count() const {
        if (fresh()) return rows_->size();
        return detail::runCount(*q_);
    }
    size_t size() const { return count(); }
    bool empty() const { return count() == 0; }
    // The first match, or nullptr.
    std::shared_ptr<T> first() const {
        if (fresh()) return rows_->empty() ? nullptr : std::static_pointer_cast<T>(rows_->front());
        auto one = detail::runQuery(*q_, 1);
        return one.empty() ? nullptr : std::static_pointer_cast<T>(one.front());
    }
    std::shared_ptr<T> last() const {
        const auto& r = rows();
        return r->empty() ? nullptr : std::static_pointer_cast<T>(r->back());
    }
    // Throws StoreError::OutOfRange past the end.
    std::shared_ptr<T> operator[](size_t i) const {
        const auto& r = rows();
        if (i >= r->size())
            throwStoreError(StoreError::OutOfRange, "index " + std::to_string(i) + " of " + std::to_string(r->size()) + " results");
        return std::static_pointer_cast<T>((*r)[i]);
    }
    std::vector<std::shared_ptr<T>> toVector() const {
        const auto& r = rows();
        std::vector<std::shared_ptr<T>> out;
        out.reserve(r->size());
        for (const auto& o : *r) out.push_back(std::static_pointer_cast<T>(o));
        return out;
    }
    iterator begin() const { return iterator(rows(), 0); }
    iterator end() const { return iterator(); }

private:
    Results(const Results& from, std::shared_ptr<detail::Query> q) : q_(std::move(q)) { (void)from; }
    bool fresh() const { return rows_ && version_ == detail::storeVersion(*q_); }
    const std::shared_ptr<const detail::ObjectList>& rows() const {
        if (!fresh()) {
            rows_ = std::make_shared<const detail::ObjectList>(detail::runQuery(*q_, -1));
            version_ = detail::storeVersion(*q_);
        }
        return rows_;
    }

    std::shared_ptr<detail::Query> q_;
    mutable std::shared_ptr<const detail::ObjectList> rows_;
    mutable uint64_t version_ = 0;
};

}  // namespace phone
