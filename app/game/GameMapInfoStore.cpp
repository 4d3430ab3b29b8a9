/*
 * Holds the game state in memory and moves it to and from one JSON file. load() finds the file,
 * clears leftovers and hands the text to loadFromText(), which fills the fields; save() turns them
 * back into text through toJson() and replaces the file's contents. Saving works only after a
 * successful load, so a file that could not be read is not overwritten with defaults. The document
 * is rebuilt from the fields alone, so a new field needs both a read in loadFromText() and a write
 * in toJson().
 */
#include "app/game/GameMapInfoStore.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>

#include "app/game/GameConstants.h"
#include "phone/foundation/AppFolders.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLJsonText.h"
#include "quillon/platform/QLFileUtils.h"

namespace {

const char* const kGameMapInfoFileName = "game_map_info";

// Members are taken only when present with the expected type.
void readInt(const rapidjson::Value& object, const char* name, int& out) {
    auto it = object.FindMember(name);
    // A member of another kind leaves the caller's value alone, which is how defaults survive: "5"
    // in quotes, 5.0 and 3000000000 all fail IsInt().
    if (it != object.MemberEnd() && it->value.IsInt()) out = it->value.GetInt();
}
void readBool(const rapidjson::Value& object, const char* name, bool& out) {
    auto it = object.FindMember(name);
    if (it != object.MemberEnd() && it->value.IsBool()) out = it->value.GetBool();
}
void readString(const rapidjson::Value& object, const char* name, std::string& out) {
    auto it = object.FindMember(name);
    // Copied with its length, so a string holding a zero character is not cut there.
    if (it != object.MemberEnd() && it->value.IsString()) out.assign(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace

GameMapInfoStore::GameMapInfoStore() = default;
GameMapInfoStore::~GameMapInfoStore() = default;

// The token comes from the running session; it is neither read from the state file nor written to
// it.
std::string GameMapInfoStore::getToken() const { return gameSessionToken(); }

// The file layer writes "<file>.tmp-<pid>-<n>" beside the file and renames it into place; a
// process killed between the two leaves its temporary file behind. Nobody else writes the state
// file while the game scene starts (one thread), so any such file of another process is stale.
void GameMapInfoStore::removeStaleTemporaryFiles(const std::string& path) {
    const std::filesystem::path file(path);
    for (const std::string& name :
         phone::AppFolders::removeLeftoverTemporaries(file.parent_path().string(), file.filename().string()))
        quillon::log("%s: removed a half-written copy left behind (%s)", kGameMapInfoFileName, name.c_str());
}

void GameMapInfoStore::load() {
    auto* files = quillon::FileUtils::getInstance();
    // An empty text takes the same road as a missing file: the error is logged, and nothing is
    // marked as loaded.
    if (!files) return loadFromText(std::string());
    const std::string path = files->fullPathForFilename(kGameMapInfoFileName);
    if (!path.empty()) removeStaleTemporaryFiles(path);
    loadFromText(path.empty() ? std::string() : files->getStringFromFile(path));
}

void GameMapInfoStore::loadFromText(const std::string& text) {
    if (text.empty()) {
        // The code the JSON reader gives an empty text.
        quillon::log("map data parse error: %d ", static_cast<int>(rapidjson::kParseErrorDocumentEmpty));
        return;
    }
    rapidjson::Document doc;
    quillon::utils::JsonParseFailure failure;
    if (!quillon::utils::parseJsonText(doc, text, kGameMapInfoFileName, failure)) {
        quillon::log("map data parse error: %d ", failure.code);
        quillon::log("%s", failure.detail.c_str());
        return;
    }
    // Valid JSON whose root is no object, such as [], leaves the fields untouched and saving
    // disabled.
    if (!doc.IsObject()) return;
    loaded_ = true;
    // Both records exist after any successful load, even when the file lacks their members; they
    // then hold their default values. Callers can thus take a null mapInfo to mean that no state
    // was read.
    mapInfo = std::make_unique<MapInfo>();
    propsInfo = std::make_unique<PropsInfo>();
    readBool(doc, "isPopup", isPopup);
    readInt(doc, "maxEnergy", maxEnergy);
    readString(doc, "logoUrl", logoUrl);
    readInt(doc, "sex", sex);
    readBool(doc, "newUser", newUser);
    if (auto it = doc.FindMember("mapInfo"); it != doc.MemberEnd() && it->value.IsObject()) {
        const auto& m = it->value;
        readInt(m, "cityId", mapInfo->cityId);
        readString(m, "cityName", mapInfo->cityName);
        readInt(m, "energyValue", mapInfo->energyValue);
        readInt(m, "nextCityId", mapInfo->nextCityId);
        readString(m, "nextCityName", mapInfo->nextCityName);
        readInt(m, "vDistance", mapInfo->vDistance);
    }
    if (auto it = doc.FindMember("propsInfo"); it != doc.MemberEnd() && it->value.IsObject()) {
        readInt(it->value, "id", propsInfo->id);
        readInt(it->value, "step", propsInfo->step);
    }
    if (auto it = doc.FindMember("routeResultList"); it != doc.MemberEnd() && it->value.IsArray()) {
        for (const auto& entry : it->value.GetArray()) {
            if (!entry.IsObject()) continue;
            auto city = std::make_unique<ArrialCity>();
            readInt(entry, "cityId", city->cityId);
            readInt(entry, "tRanking", city->tRanking);
            // Accepts whole numbers as well as fractions, since a value like 12 would fail a test
            // for double alone.
            if (auto e = entry.FindMember("exceed"); e != entry.MemberEnd() && e->value.IsNumber())
                city->exceed = e->value.GetDouble();
            readInt(entry, "days", city->days);
            readString(entry, "cityName", city->cityName);
            const int id = city->cityId;
            // Of several entries for one city the last is kept. An entry without a usable cityId
            // goes under the id a new record starts with.
            arrivals[id] = std::move(city);
        }
    }
}

void GameMapInfoStore::addJsonMember(Writer& doc, rapidjson::Value& object, const char* name, const std::string& value) {
    // StringRef keeps the pointer without copying the name, so names must outlive the document;
    // the callers here pass literals. The value is copied into the document's allocator and may
    // change afterwards.
    object.AddMember(rapidjson::StringRef(name),
                     rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), doc.GetAllocator()),
                     doc.GetAllocator());
}

void GameMapInfoStore::addJsonIntMember(Writer& doc, rapidjson::Value& object, const char* name, int value) {
    object.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), doc.GetAllocator());
}

void GameMapInfoStore::addJsonDoubleMember(Writer& doc, rapidjson::Value& object, const char* name, double value) {
    // An infinite or NaN value is accepted here and fails only when toJson() writes the document
    // out.
    object.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), doc.GetAllocator());
}

std::optional<std::string> GameMapInfoStore::toJson() const {
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    // At the top level the document is passed twice, once as the owner of the memory and once as
    // the object being filled. Nested objects below use the same allocator, as they end up inside
    // this document.
    addJsonMember(doc, doc, "logoUrl", logoUrl);
    addJsonIntMember(doc, doc, "sex", sex);
    doc.AddMember("newUser", rapidjson::Value(newUser), a);
    addJsonIntMember(doc, doc, "maxEnergy", maxEnergy);
    doc.AddMember("isPopup", rapidjson::Value(isPopup), a);
    if (mapInfo) {
        rapidjson::Value m(rapidjson::kObjectType);
        addJsonIntMember(doc, m, "cityId", mapInfo->cityId);
        addJsonIntMember(doc, m, "nextCityId", mapInfo->nextCityId);
        addJsonIntMember(doc, m, "vDistance", mapInfo->vDistance);
        addJsonIntMember(doc, m, "energyValue", mapInfo->energyValue);
        addJsonMember(doc, m, "cityName", mapInfo->cityName);
        addJsonMember(doc, m, "nextCityName", mapInfo->nextCityName);
        // AddMember moves the value and leaves m null, so the object must be complete before this
        // step. The same holds for p, for list and for each e given to PushBack.
        doc.AddMember("mapInfo", m, a);
    }
    if (propsInfo) {
        rapidjson::Value p(rapidjson::kObjectType);
        addJsonIntMember(doc, p, "id", propsInfo->id);
        addJsonIntMember(doc, p, "step", propsInfo->step);
        doc.AddMember("propsInfo", p, a);
    }
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [id, city] : arrivals) {
        rapidjson::Value e(rapidjson::kObjectType);
        addJsonIntMember(doc, e, "cityId", city->cityId);
        addJsonIntMember(doc, e, "tRanking", city->tRanking);
        addJsonDoubleMember(doc, e, "exceed", city->exceed);
        addJsonIntMember(doc, e, "days", city->days);
        addJsonMember(doc, e, "cityName", city->cityName);
        list.PushBack(e, a);
    }
    // Written even when there are no arrivals, as an empty array.
    doc.AddMember("routeResultList", list, a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // The writer stops at a value it cannot write (a non-finite number): what it wrote so far
    // is no document.
    if (!doc.Accept(writer)) return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

void GameMapInfoStore::save() {
    auto* files = quillon::FileUtils::getInstance();
    // Saving replaces a state file but does not create one: without an existing file, or before a
    // successful load, this does nothing.
    if (!loaded_ || !files || !files->isFileExist(kGameMapInfoFileName)) return;
    const std::string path = files->fullPathForFilename(kGameMapInfoFileName);
    if (path.empty()) return;
    // The whole text is built before the file is touched, so a state that cannot be written as
    // JSON leaves the earlier file in place.
    const std::optional<std::string> text = toJson();
    if (!text) {
        quillon::log("%s: not saved, the state holds a number JSON cannot write", kGameMapInfoFileName);
        return;
    }
    quillon::log("save");
    files->writeStringToFile(*text, path);
}
