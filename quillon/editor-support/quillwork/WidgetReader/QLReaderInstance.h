#pragma once
// The single instance every reader is: made on first use and kept for the program's life
// (readers keep nothing between calls that a second instance would need), handed out by
// `getInstance`, and by `createInstance` to the object factory, where the reader is registered
// under its class name (the loaders look a kind's reader up as the kind's name + "Reader").
//
// The class declares `static Reader* getInstance();` and `static quillon::Ref* createInstance();`;
// its source says QUILLWORK_REGISTER_READER(Reader) once, inside namespace quillwork.
#include "quillon/base/QLObjectFactory.h"

#define QUILLWORK_REGISTER_READER(Reader)                                                         \
    Reader* Reader::getInstance() {                                                               \
        static Reader* instance = new Reader();                                                   \
        return instance;                                                                          \
    }                                                                                             \
    quillon::Ref* Reader::createInstance() { return getInstance(); }                              \
    namespace {                                                                                   \
    const quillon::ObjectFactory::TypeEntry Reader##TypeEntry(#Reader, &Reader::createInstance);  \
    }
