/*
 * Describes the weight target to the store, keyed by the card's id.
 */
#include "app/Records/ZRWeightTarget.h"

const phone::Schema& ZRWeightTarget::schema() {
    // cardId has the same default in every new target, so the key is what holds the user to one; a
    // generated id here would let targets pile up. isGetTheTarget is an ordinary stored flag.
    static const phone::Schema s = phone::SchemaBuilder<ZRWeightTarget>("ZRWeightTarget")
                                       .property("cardId", &ZRWeightTarget::cardId)
                                       .property("initValue", &ZRWeightTarget::initValue)
                                       .property("targetValue", &ZRWeightTarget::targetValue)
                                       .property("beginTime", &ZRWeightTarget::beginTime)
                                       .property("endTime", &ZRWeightTarget::endTime)
                                       .property("isGetTheTarget", &ZRWeightTarget::isGetTheTarget)
                                       .primaryKey("cardId")
                                       .build();
    return s;
}
