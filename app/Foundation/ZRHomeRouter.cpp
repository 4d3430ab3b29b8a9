#include "app/Foundation/ZRHomeRouter.h"

#include "app/Foundation/ZRHUD.h"

ZRHomeRouter& ZRHomeRouter::shared() {
    static ZRHomeRouter router;
    return router;
}

void ZRHomeRouter::setEntry(const std::string& name, Opener opener) {
    if (opener) entries_[name] = std::move(opener);
    else entries_.erase(name);
}

bool ZRHomeRouter::open(const std::string& name, const phone::UserInfo& info) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        ZRHUD::showWithStatus(kNotAvailableText);
        return false;
    }
    auto opener = it->second;  // an opener may replace the table
    opener(info);
    return true;
}

void ZRHomeRouter::setDefaultEntries(Installer installer) {
    installer_ = std::move(installer);
    reset();
}

void ZRHomeRouter::reset() {
    entries_.clear();
    if (installer_) installer_(*this);
}
