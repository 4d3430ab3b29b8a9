/*
 * Keeps observers in a mutex-guarded list, in the order they were added, and delivers posts to
 * them on the posting thread. A post copies the matching blocks under the lock and calls them
 * outside it, so a block may itself add, remove or post.
 */
#include "phone/foundation/NotificationCenter.h"

#include <mutex>
#include <vector>

namespace phone {

namespace {
struct Observer {
    std::uint64_t id;
    std::string name;
    const void* object;
    const void* owner;
    std::shared_ptr<NotificationCenter::Block> block;
};
}  // namespace

struct NotificationCenter::Impl {
    mutable std::mutex m;
    std::vector<Observer> observers;
    // Starts at 1 because 0 is the empty token; ids are not reused.
    std::uint64_t nextId = 1;

    bool alive(std::uint64_t id) const {
        for (auto& o : observers)
            if (o.id == id) return true;
        return false;
    }
};

NotificationCenter::NotificationCenter() : impl_(new Impl) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never deleted, so it stays usable during static destruction.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Block block, const void* object,
                                              const void* owner) {
    // An empty block gives the false token, which removeObserver() matches to nothing.
    if (!block) return {};
    std::lock_guard<std::mutex> lk(impl_->m);
    std::uint64_t id = impl_->nextId++;
    impl_->observers.push_back({id, name, object, owner, std::make_shared<Block>(std::move(block))});
    return ObserverToken{id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
    // Declared before the lock, so destroyed after it: a captured object's destructor may then
    // call back into the center without deadlock.
    std::vector<Observer> dropped;  // blocks are released outside the lock
    std::lock_guard<std::mutex> lk(impl_->m);
    auto& v = impl_->observers;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->id == token.id) {
            dropped.push_back(std::move(*it));
            v.erase(it);
            return;
        }
    }
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    std::vector<Observer> dropped;
    std::lock_guard<std::mutex> lk(impl_->m);
    auto& v = impl_->observers;
    // Survivors move over in order, which keeps the delivery order. After the swap this holds only
    // emptied entries.
    std::vector<Observer> kept;
    for (auto& o : v) {
        if (o.owner == owner && (name.empty() || o.name == name))
            dropped.push_back(std::move(o));
        else
            kept.push_back(std::move(o));
    }
    v.swap(kept);
}

void NotificationCenter::post(const Notification& n) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Block>>> targets;
    {
        std::lock_guard<std::mutex> lk(impl_->m);
        // An observer with an object set does not match a post whose sender is null.
        for (auto& o : impl_->observers)
            if ((o.name.empty() || o.name == n.name) && (!o.object || o.object == n.sender))
                targets.emplace_back(o.id, o.block);
    }
    for (auto& [id, block] : targets) {
        {
            // Locked anew for each target: if the first observer removes the second, the second is
            // skipped.
            std::lock_guard<std::mutex> lk(impl_->m);
            if (!impl_->alive(id)) continue;  // removed by an earlier observer of this post
        }
        (*block)(n);  // the shared block stays alive even if this observer removes itself
    }
}

void NotificationCenter::post(const std::string& name, std::any object, Json userInfo) {
    // The sender is null, so only observers without an object filter are reached.
    post(Notification{name, std::move(object), nullptr, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lk(impl_->m);
    return impl_->observers.size();
}

}  // namespace phone
