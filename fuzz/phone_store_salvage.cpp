// The salvage of a damaged store file: a real store of days, results and cards (with a list, and
// a note over overflow pages), closed or with its log left beside it, damaged where the fuzzer's
// bytes say in the ways a phone meets (random pages, pages of 0xFF, a cut, cell pointers past a
// leaf's end, flipped bytes, another page written over one). The salvage ends within its bounds
// and keeps only rows the undamaged file held: as they were, or, where the damage changed a row's
// own bytes, that row changed.
//
// The input: one byte (bit 0: damage the log of a store that was never closed instead of a closed
// file; bit 1: salvage it into a store of the next schema version, which reads it as a file of its
// own version and migrates it), then up to 16 damages of 4 bytes each (what, and three bytes that
// say where).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "phone/foundation/Logger.h"
#include "phone/store/LeafSalvage.h"
#include "phone/store/ObjectStore.h"
#include "tests/phone/store/StoreDamageTestSupport.h"

namespace {

// copy_file copies with sendfile, which a signal interrupts (libFuzzer's timers send them): the
// copy is made again, never taken for a failure of the input.
void copyFile(const std::string& from, const std::string& to) {
    for (;;) {
        std::error_code ec;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) return;
        if (ec != std::errc::interrupted) throw std::filesystem::filesystem_error("cannot copy file", from, to, ec);
    }
}

struct FuzzDay : phone::Object {
    PHONE_RECORD(FuzzDay)
    std::string resultId;
    int64_t serverId = 0;
    std::string name;
    std::string desc;
    std::string icon;
    phone::Date date;
    int64_t minutes = 0;
    std::string place;  // added by version 2

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<FuzzDay>("FuzzDay")
                                           .primaryKey("resultId", &FuzzDay::resultId)
                                           .property("serverId", &FuzzDay::serverId)
                                           .property("name", &FuzzDay::name)
                                           .property("desc", &FuzzDay::desc)
                                           .property("icon", &FuzzDay::icon)
                                           .property("date", &FuzzDay::date)
                                           .property("minutes", &FuzzDay::minutes)
                                           .property("place", &FuzzDay::place)
                                           .addedIn("place", 2)
                                           .build();
        return s;
    }
};

struct FuzzResult : phone::Object {
    PHONE_RECORD(FuzzResult)
    std::string resultId;
    int64_t value = 0;
    std::string unit;
    int32_t uploadStatus = 0;
    phone::Date date;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<FuzzResult>("FuzzResult")
                                           .primaryKey("resultId", &FuzzResult::resultId)
                                           .property("value", &FuzzResult::value)
                                           .property("unit", &FuzzResult::unit)
                                           .property("uploadStatus", &FuzzResult::uploadStatus)
                                           .property("date", &FuzzResult::date)
                                           .build();
        return s;
    }
};

struct FuzzTag : phone::Object {
    PHONE_RECORD(FuzzTag)
    std::string label;
    double weight = 0;

    static const phone::Schema& schema() {
        static const phone::Schema s =
            phone::SchemaBuilder<FuzzTag>("FuzzTag").property("label", &FuzzTag::label).property("weight", &FuzzTag::weight).build();
        return s;
    }
};

struct FuzzCard : phone::Object {
    PHONE_RECORD(FuzzCard)
    std::string cardId;
    std::string name;
    bool enabled = false;
    double score = 0;
    std::optional<std::string> note;
    std::optional<phone::Data> picture;
    std::vector<std::shared_ptr<FuzzTag>> tags;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<FuzzCard>("FuzzCard")
                                           .primaryKey("cardId", &FuzzCard::cardId)
                                           .property("name", &FuzzCard::name)
                                           .property("enabled", &FuzzCard::enabled)
                                           .property("score", &FuzzCard::score)
                                           .property("note", &FuzzCard::note)
                                           .property("picture", &FuzzCard::picture)
                                           .list("tags", &FuzzCard::tags)
                                           .build();
        return s;
    }
};

const std::vector<std::string> kTables = {"FuzzDay", "FuzzResult", "FuzzCard", "FuzzTag", "_list_FuzzCard_tags"};

constexpr const char* kMigratedPlace = "迁移";

std::shared_ptr<phone::ObjectStore> openStore(const std::string& path, uint64_t version = 1) {
    phone::StoreConfiguration c;
    c.path = path;
    c.schemaVersion = version;
    c.types = phone::StoreConfiguration::typesOf<FuzzDay, FuzzResult, FuzzCard, FuzzTag>();
    c.migration = [](phone::Migration& m, uint64_t old) {
        if (old < 2) m.enumerateObjects<FuzzDay>([](const phone::MigrationObject&, FuzzDay& d) { d.place = kMigratedPlace; });
    };
    return phone::ObjectStore::open(c);
}

// The undamaged store, made once: closed, and a copy of it as a phone that stopped with the last
// writes in the log leaves it.
struct Fixture {
    std::string dir, sound, logged;
    long pageSize = 0;
    storedamage::TableRows original;
    std::map<std::string, std::map<int64_t, storedamage::CellPlace>> places;

    Fixture() {
        // The salvage's lines, once an input: on the terminal only when asked for (a finding's replay).
        phone::Logger::shared().removeAllSinks();
        if (std::getenv("ZESTREL_FUZZ_SALVAGE_LOG")) phone::Logger::shared().addConsoleSink();
        std::error_code ec;
        const std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string tmpl = base + "/phone-store-salvage-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
        dir = tmpl;
        sound = dir + "/sound.store";
        logged = dir + "/logged.store";
        write(sound);
        write(dir + "/open.store", logged);
        for (const auto& t : kTables) {
            std::string list;
            for (const auto& c : storedamage::rowsOf(sound, "pragma_table_info('" + t + "')", "name")) list += (list.empty() ? "\"" : ", \"") + c[0].substr(2) + "\"";
            columns[t] = list;
        }
        original = rowsOf(sound);
        for (const auto& t : kTables) places[t] = storedamage::cellPlaces(sound, t);
        pageSize = storedamage::leavesOf(sound, "FuzzDay").second;
        FUZZ_CHECK(original.at("FuzzDay").size() == 90 && original.at("_list_FuzzCard_tags").size() == 80);
        FUZZ_CHECK(places.at("FuzzCard").at(5).overflow.size() == 2);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Every table's rows by the columns of version 1 (a salvage into version 2 adds one).
    storedamage::TableRows rowsOf(const std::string& file) const {
        storedamage::TableRows out;
        for (const auto& t : kTables) out[t] = storedamage::rowsOf(file, t, columns.at(t));
        return out;
    }
    std::map<std::string, std::string> columns;

    // Days and results, closed; then cards and their tags, left in the log when `copyTo` is given
    // (the file and its log copied there while the store is open).
    static void write(const std::string& path, const std::string& copyTo = "") {
        {
            auto store = openStore(path);
            store->write([&] {
                for (int i = 1; i <= 90; ++i) {
                    auto d = std::make_shared<FuzzDay>();
                    d->resultId = "r" + std::to_string(i);
                    d->serverId = 40 + 8 * i;
                    d->name = i % 2 ? "健身" : "跑步";
                    d->desc = std::to_string(10 + i % 5 * 10) + " 分钟, 每天坚持";
                    d->icon = "https://img.example.cn/card/icon_" + std::to_string(i % 7) + "_detail_large@2x.png";
                    d->date = phone::Date(1.7e9 + 86400.0 * i);
                    d->minutes = 30;
                    store->add(d);
                }
                for (int i = 1; i <= 150; ++i) {
                    auto r = std::make_shared<FuzzResult>();
                    r->resultId = "r" + std::to_string(i);
                    r->value = 3 * i;
                    r->unit = "分钟";
                    r->uploadStatus = i % 3;
                    r->date = phone::Date(1.7e9 + 86400.0 * i + 0.5);
                    store->add(r);
                }
            });
        }
        auto store = openStore(path);
        store->write([&] {
            for (int i = 1; i <= 40; ++i) {
                auto c = std::make_shared<FuzzCard>();
                c->cardId = "c" + std::to_string(i);
                c->name = std::string(60, char('a' + i % 26));
                c->enabled = i % 2;
                c->score = i + 0.25;
                if (i % 3 == 0) c->note = "备注 " + std::to_string(i);
                if (i == 5) c->note = std::string(9000, 'n');  // over overflow pages
                if (i % 4 == 1) c->picture = phone::Data{1, 2, uint8_t(i)};
                for (int k = 0; k < 2; ++k) {
                    auto t = std::make_shared<FuzzTag>();
                    t->label = "t" + std::to_string(i) + "-" + std::to_string(k);
                    t->weight = i + k + 0.5;
                    c->tags.push_back(t);
                }
                store->add(c);
            }
        });
        if (copyTo.empty()) return;
        copyFile(path, copyTo);
        copyFile(path + "-wal", copyTo + "-wal");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Fixture& f = fixture();
    const bool inTheLog = data[0] & 1, nextVersion = data[0] & 2;
    const std::string damaged = f.dir + "/damaged.store", fresh = f.dir + "/fresh.store";
    std::error_code ec;
    for (const std::string& p : {damaged, damaged + "-wal", damaged + "-shm", fresh, fresh + "-wal", fresh + "-shm"})
        std::filesystem::remove(p, ec);
    copyFile(inTheLog ? f.logged : f.sound, damaged);
    if (inTheLog) copyFile(f.logged + "-wal", damaged + "-wal");
    // Damage to the closed file is judged by where each row lies; the log's frames carry
    // checksums, so damage there loses whole commits and a row comes back as it was or not at all.
    const std::string target = inTheLog ? damaged + "-wal" : damaged;
    const long page = f.pageSize;
    storedamage::Damaged damage;
    for (size_t at = 1, n = 0; at + 4 <= size && n < 16; at += 4, ++n) {
        const uint8_t what = data[at], a = data[at + 1], b = data[at + 2], c = data[at + 3];
        const long bytes = static_cast<long>(std::filesystem::file_size(target));
        const long pages = bytes / page;
        if (pages < 1) break;
        const long p = 1 + a % pages, q = 1 + b % pages;
        std::mt19937 random(uint32_t(a) << 16 | uint32_t(b) << 8 | c);
        storedamage::Damaged d;
        switch (what % 6) {
            case 0: d = storedamage::randomPage(target, p, page, random); break;
            case 1: d = storedamage::overwritePage(target, p, page, std::string(static_cast<size_t>(page), '\xFF')); break;
            case 2: d = storedamage::cutAt(target, (long(a) << 16 | long(b) << 8 | c) % bytes, page); break;
            case 3:
                if (!inTheLog) d = storedamage::pointersPastTheEnd(target, p, page, 1 + c % 16, random);
                break;
            case 4: {
                const long offset = (p - 1) * page + long(b << 8 | c) % page;
                d = storedamage::flipBytes(target, 1, offset, offset + 1, random);
                break;
            }
            case 5: d = storedamage::copyPage(target, p, q, page); break;
        }
        if (!inTheLog) damage.add(d);
    }

    std::map<std::string, size_t> unread;
    {
        auto store = openStore(fresh, nextVersion ? 2 : 1);
        store->salvage(damaged, {}, &unread);
    }
    if (nextVersion)
        for (const auto& place : storedamage::rowsOf(fresh, "FuzzDay", "place"))
            FUZZ_CHECK(place[0] == std::to_string(SQLITE_TEXT) + ":" + kMigratedPlace);  // every row migrated
    const auto& work = phone::detail::lastSalvageWorkOnThisThread();
    FUZZ_CHECK(work.treeOps <= work.treeOpsBound);
    FUZZ_CHECK(work.pageReads <= 4 * work.pageCount + 1);
    static const std::map<std::string, std::map<int64_t, storedamage::CellPlace>> nowhere;
    const auto j = storedamage::judge(f.original, inTheLog ? nowhere : f.places, damage, page, f.rowsOf(fresh));
    if (j.notInTheFile) std::fprintf(stderr, "a row that was not in the file: %s\n", j.firstWrong.c_str());
    FUZZ_CHECK(j.notInTheFile == 0);
    FUZZ_CHECK(size >= 5 || j.lost == 0);  // a file without damage comes over whole
    return 0;
}
