#pragma once
// The reusable views of a list (the table's cells, headers and footers, the collection's
// cells). Views in use sit at their index paths; a view that scrolls out is recycled: taken out
// of its superview and queued under its reuse identifier until the data source dequeues one
// again, and a registered factory makes a new one when the queue is empty. A view without an
// identifier is not queued.
//
// Recycling by index path uses the view's reuseIdentifier() (cells); views without one (headers
// and footers) are queued by hand with enqueue().
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "phone/ui/IndexPath.h"

namespace phone {

template <class V>
class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<V>(const std::string& identifier)>;
    using InUse = std::map<IndexPath, std::shared_ptr<V>>;

    // `prepare` runs on a queued view before it is handed out again.
    explicit ReusePool(std::function<void(V&)> prepare = nullptr) : prepare_(std::move(prepare)) {}

    // --- queues ---
    void registerFactory(const std::string& identifier, Factory factory) {
        factories_[identifier] = std::move(factory);
    }
    bool hasFactory(const std::string& identifier) const { return factories_.count(identifier) != 0; }

    // A queued view of the identifier (prepared), else a new one from its factory (which may
    // answer nullptr), else nullptr.
    std::shared_ptr<V> dequeue(const std::string& identifier) {
        auto q = queues_.find(identifier);
        if (q != queues_.end() && !q->second.empty()) {
            std::shared_ptr<V> view = std::move(q->second.back());
            q->second.pop_back();
            if (prepare_) prepare_(*view);
            return view;
        }
        auto f = factories_.find(identifier);
        return f == factories_.end() ? nullptr : f->second(identifier);
    }

    // Takes the view out of its superview and queues it under the identifier (an empty one:
    // only takes it out).
    void enqueue(const std::string& identifier, const std::shared_ptr<V>& view) {
        view->removeFromSuperview();
        if (!identifier.empty()) queues_[identifier].push_back(view);
    }

    // --- views in use ---
    const InUse& inUse() const { return inUse_; }
    void use(const IndexPath& p, std::shared_ptr<V> view) { inUse_[p] = std::move(view); }
    // The view in use at `p`, or nullptr.
    std::shared_ptr<V> inUseAt(const IndexPath& p) const {
        auto it = inUse_.find(p);
        return it == inUse_.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> indexPathOf(const V* view) const {
        for (const auto& [p, v] : inUse_)
            if (v.get() == view) return p;
        return std::nullopt;
    }
    std::vector<std::shared_ptr<V>> viewsInUse() const {
        std::vector<std::shared_ptr<V>> out;
        for (const auto& entry : inUse_) out.push_back(entry.second);
        return out;
    }
    std::vector<IndexPath> indexPathsInUse() const {
        std::vector<IndexPath> out;
        for (const auto& entry : inUse_) out.push_back(entry.first);
        return out;
    }
    // Recycles the view in use at `p` (nothing when there is none).
    void recycle(const IndexPath& p) {
        auto it = inUse_.find(p);
        if (it == inUse_.end()) return;
        auto view = std::move(it->second);
        inUse_.erase(it);
        enqueue(view->reuseIdentifier(), view);
    }
    // Recycles every view in use whose index path `keep` does not keep (all without `keep`).
    void recycleAll(const std::function<bool(const IndexPath&)>& keep = nullptr) {
        for (auto it = inUse_.begin(); it != inUse_.end();) {
            if (keep && keep(it->first)) {
                ++it;
                continue;
            }
            auto view = std::move(it->second);
            it = inUse_.erase(it);
            enqueue(view->reuseIdentifier(), view);
        }
    }

    // The views in use and in the queues.
    std::size_t count() const {
        std::size_t n = inUse_.size();
        for (const auto& entry : queues_) n += entry.second.size();
        return n;
    }

private:
    std::function<void(V&)> prepare_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<V>>> queues_;
    InUse inUse_;
};

// What a queued cell goes through before it is handed out again: unselected, unhighlighted,
// then its own prepareForReuse().
template <class Cell>
void prepareCellForReuse(Cell& cell) {
    cell.setSelected(false);
    cell.setHighlighted(false);
    cell.prepareForReuse();
}

}  // namespace phone
