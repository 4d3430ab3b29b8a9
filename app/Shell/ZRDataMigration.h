#pragma once
// What is attached to every opening of a user's database: the migration step that brings a
// file of an older schema version to version 10, and the start-up work after each opening
// (the kept requests re-sent 3 s later by the data service itself, the upload states repaired,
// and once after a migration from version 3 the walking card rebuilt from the pedometer).
#include <cstdint>
#include <optional>

#include "phone/store/Migration.h"

class ZRDataMigration {
public:
    static constexpr int64_t kWalkTargetDefault = 10000;
    static constexpr double kCaloriesPerStep = 0.03;

    // Registers the card, walking and run records (ZRCardService and ZRWalkService
    // installInDataService) and installs the migration step and the start-up work in
    // ZRDataService (call once at start-up, before the stored login is loaded).
    static void install();

    // The migration step, given the stored schema version: exactly one branch runs (3; 5; 6 or
    // 7); other older versions only take the new schema's defaults, except that a result the
    // server already knows (it has a server id) is marked uploaded whatever the old version, and
    // that a check-in still uploading in a file before version 10 had its request out (its
    // answer unknown: the history may link it to the server's copy).
    static void migrate(phone::Migration& migration, uint64_t oldVersion);
    // The start-up work: upload repair at once, then the walking-card repair when the file was
    // migrated from version 3 on a device that counts steps.
    static void startupWork(std::optional<uint64_t> migratedFrom);
    // Fills in walk results of past walking cards from the pedometer (deleting the cards of
    // days without steps) and adds today's walking card when it is missing.
    static void repairWalkingCard();
};
