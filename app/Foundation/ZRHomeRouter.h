#pragma once
// The screens' road to the screens they open: one table from a route (a struct of
// app/Foundation/ZRRoute.h) to the code that opens the screen, so that a screen never includes
// the screens it opens. A route without an entry (a screen not built yet) shows the "not
// available yet" toast instead. The table's entries are the shell's (ZRHomeRoutes, app/Shell),
// the one place to extend when a screen lands; it hands them over with setDefaultEntries.
// Main thread only.
//
//     ZRHomeRouter::shared().open(ZRRoute::CardDetail{.card = card});
//     router.setEntry([](const ZRRoute::CardDetail& route) { ... });
#include <any>
#include <functional>
#include <map>
#include <typeindex>
#include <utility>

#include "app/Foundation/ZRRoute.h"

namespace zr_router_detail {
// The route an opener takes: the type of its lambda's one `const Route&` parameter.
template <class F>
struct OpenerRoute : OpenerRoute<decltype(&F::operator())> {};
template <class C, class R>
struct OpenerRoute<void (C::*)(const R&) const> {
    using type = R;
};
template <class C, class R>
struct OpenerRoute<void (C::*)(const R&)> {
    using type = R;
};
template <class R>
struct OpenerRoute<void (*)(const R&)> {
    using type = R;
};
}  // namespace zr_router_detail

class ZRHomeRouter {
public:
    static constexpr const char* kNotAvailableText = "该功能暂未开放, 敬请期待~";

    template <class Route>
    using Opener = std::function<void(const Route&)>;
    // Puts the default entries into a cleared table.
    using Installer = std::function<void(ZRHomeRouter& router)>;

    static ZRHomeRouter& shared();

    // The opener of the route its parameter names (`const ZRRoute::X&`); an empty one removes it.
    template <class F>
    void setEntry(F&& opener) {
        using Route = typename zr_router_detail::OpenerRoute<std::decay_t<F>>::type;
        setOpener<Route>(Opener<Route>(std::forward<F>(opener)));
    }
    template <class Route>
    void setEntry(Opener<Route> opener) {
        setOpener<Route>(std::move(opener));
    }
    template <class Route>
    void removeEntry() {
        entries_.erase(std::type_index(typeid(Route)));
    }
    template <class Route>
    bool hasEntry() const {
        return entries_.count(std::type_index(typeid(Route))) != 0;
    }
    // Opens the screen; without an entry shows kNotAvailableText. Returns whether it had one.
    template <class Route>
    bool open(const Route& route) {
        auto it = entries_.find(std::type_index(typeid(Route)));
        if (it == entries_.end()) {
            showNotAvailable();
            return false;
        }
        auto opener = std::any_cast<Opener<Route>>(it->second);  // a copy: an opener may replace the table
        opener(route);
        return true;
    }
    // The default entries from now on, and the table back to them.
    void setDefaultEntries(Installer installer);
    // Back to the default table (empty until the shell gave one).
    void reset();

private:
    ZRHomeRouter() = default;
    template <class Route>
    void setOpener(Opener<Route> opener) {
        if (opener) entries_[std::type_index(typeid(Route))] = std::move(opener);
        else removeEntry<Route>();
    }
    static void showNotAvailable();

    Installer installer_;
    // Each value is the Opener<Route> of its key's route.
    std::map<std::type_index, std::any> entries_;
};
