/*
 * Gives a new counter its own id and describes it to the store under that id.
 */
#include "app/Records/ZRUnreadMessage.h"

#include "app/Category/UUIDString.h"

// Later loading or assignment may replace this id; it is there so that a fresh counter has a
// usable key.
ZRUnreadMessage::ZRUnreadMessage() : messageId(newObjectUDID()) {}

const phone::Schema& ZRUnreadMessage::schema() {
    // The key is messageId and not type, so the schema itself does not stop two counters of one
    // type.
    static const phone::Schema s = phone::SchemaBuilder<ZRUnreadMessage>("ZRUnreadMessage")
                                       .property("messageId", &ZRUnreadMessage::messageId)
                                       .property("type", &ZRUnreadMessage::type)
                                       .property("count", &ZRUnreadMessage::count)
                                       .property("date", &ZRUnreadMessage::date)
                                       .primaryKey("messageId")
                                       .build();
    return s;
}
