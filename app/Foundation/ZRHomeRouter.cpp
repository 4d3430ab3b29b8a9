/*
 * Keeps the installer it is given, so that a reset can empty the route table and have the same
 * installer fill it again.
 */
#include "app/Foundation/ZRHomeRouter.h"

#include "app/Foundation/ZRHUD.h"

ZRHomeRouter& ZRHomeRouter::shared() {
    static ZRHomeRouter router;
    return router;
}

void ZRHomeRouter::showNotAvailable() { ZRHUD::showWithStatus(kNotAvailableText); }

void ZRHomeRouter::setDefaultEntries(Installer installer) {
    installer_ = std::move(installer);
    reset();
}

void ZRHomeRouter::reset() {
    entries_.clear();
    if (installer_) installer_(*this);
}
