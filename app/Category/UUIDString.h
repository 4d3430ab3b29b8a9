#pragma once
// Fresh UUIDs as text (random, or ordered by time), and the ids of new records.
#include <string>

// Standard form: 36 characters, upper-case hex digits with dashes
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
std::string newUUIDString();

// A time-ordered (version 7) UUID in the same form: the milliseconds since 1970 lead, so ids made
// later sort after those made earlier in this process (a still clock included); the rest random.
std::string newTimeOrderedUUIDString(double millisecondsSince1970);

// A new record's id: the 32 upper-case hex digits of a new time-ordered UUID and the local time
// "yyyyMMddHHmmssSSS" (49 characters). Any thread.
std::string newObjectUDID();
