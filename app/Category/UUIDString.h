#pragma once
// Fresh random (version 4) UUIDs as text, and the ids of new records.
#include <string>

// Standard form: 36 characters, upper-case hex digits with dashes
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
std::string newUUIDString();

// A new record's id: the 32 upper-case hex digits of a new UUID and the local time
// "yyyyMMddHHmmssSSS" (49 characters). Any thread.
std::string newObjectUDID();
