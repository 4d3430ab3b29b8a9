// The salvage of a damaged store file over file sizes (1, 2, 5 and 15 MB), on one core:
//   - crafted: half the file one row's overflow chain, every other leaf of its table crafted to
//     name one cell that claims that chain and a page more, hundreds of times over (no cell reads
//     the chain whole), and the table's top page damaged, so its leaves are read one by one;
//   - crafted, in its tree: the same with the top page sound, so that SQLite reads the crafted
//     leaves through the table's b-tree (each cell's row spilling over half the file);
//   - damaged: the same file with its table's top page damaged alone (the damage uncrafted).
// Both should grow with the file's size, not its square. The counters give the pages the salvage
// read without SQLite and the steps it took through the file's b-trees, against the file's pages.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "phone/foundation/Logger.h"
#include "phone/store/LeafSalvage.h"
#include "phone/store/ObjectStore.h"
#include "tests/phone/store/StoreDamageTestSupport.h"

namespace {

struct SalvageRow : phone::Object {
    PHONE_RECORD(SalvageRow)
    std::string rowId;
    std::string name;
    int64_t value = 0;
    double score = 0;

    static const phone::Schema& schema() {
        static const phone::Schema s = phone::SchemaBuilder<SalvageRow>("SalvageRow")
                                           .primaryKey("rowId", &SalvageRow::rowId)
                                           .property("name", &SalvageRow::name)
                                           .property("value", &SalvageRow::value)
                                           .property("score", &SalvageRow::score)
                                           .build();
        return s;
    }
};

const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-store-salvage-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

std::shared_ptr<phone::ObjectStore> openStore(const std::string& path) {
    phone::StoreConfiguration c;
    c.path = path;
    c.schemaVersion = 1;
    c.types = phone::StoreConfiguration::typesOf<SalvageRow>();
    return phone::ObjectStore::open(c);
}

enum class Damage { Crafted, CraftedInItsTree, TopPage };

// A closed file of about `megabytes`: one row whose name fills half of it, then rows of 100
// characters for the other half; crafted, every leaf but the long row's own written over with one
// that names a copy of the long row's cell; but in its tree, the table's top page set to 0xFF.
const std::string& damagedFile(int megabytes, Damage damage) {
    static std::map<std::pair<int, Damage>, std::string> files;
    auto& path = files[{megabytes, damage}];
    if (!path.empty()) return path;
    path = folder() + "/" + std::to_string(megabytes) + "-" + std::to_string(int(damage)) + ".store";
    const size_t half = size_t(megabytes) << 19;
    {
        auto store = openStore(path);
        store->write([&] {
            auto longRow = std::make_shared<SalvageRow>();
            longRow->rowId = "long";
            longRow->name = std::string(half, 'n');
            store->add(longRow);
            for (size_t i = 0; i < half / 130; ++i) {
                auto r = std::make_shared<SalvageRow>();
                r->rowId = "r" + std::to_string(i);
                r->name = std::string(100, char('a' + i % 26));
                r->value = int64_t(i);
                r->score = double(i) + 0.5;
                store->add(r);
            }
        });
    }
    const auto [leaves, pageSize] = storedamage::leavesOf(path, "SalvageRow");
    const auto places = storedamage::cellPlaces(path, "SalvageRow");
    const storedamage::CellPlace& longCell = places.at(1);
    if (damage != Damage::TopPage)
        for (long leaf : leaves)
            if (leaf != longCell.page) storedamage::craftLeafOfOneCell(path, leaf, pageSize, longCell, 2);
    if (damage == Damage::CraftedInItsTree) return path;
    const long root = phone::SQLiteDatabase(path).query("SELECT rootpage FROM sqlite_master WHERE name = 'SalvageRow'")[0]["rootpage"].get<long>();
    storedamage::overwritePage(path, root, pageSize, std::string(static_cast<size_t>(pageSize), '\xFF'));
    return path;
}

void salvage(benchmark::State& state, Damage damage) {
    const int megabytes = static_cast<int>(state.range(0));
    const std::string& damaged = damagedFile(megabytes, damage);
    const std::string fresh = folder() + "/fresh.store";
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(fresh + side);
        auto store = openStore(fresh);
        state.ResumeTiming();
        kept = store->salvage(damaged);
    }
    const auto& work = phone::detail::lastSalvageWorkOnThisThread();
    state.counters["MB"] = double(std::filesystem::file_size(damaged)) / (1 << 20);
    state.counters["rows"] = double(kept);
    state.counters["pages"] = double(work.pageCount);
    state.counters["page reads"] = double(work.pageReads);
    state.counters["tree steps"] = double(work.treeOps);
}

void BM_SalvageCrafted(benchmark::State& state) { salvage(state, Damage::Crafted); }
void BM_SalvageCraftedInItsTree(benchmark::State& state) { salvage(state, Damage::CraftedInItsTree); }
void BM_SalvageDamaged(benchmark::State& state) { salvage(state, Damage::TopPage); }

}  // namespace

BENCHMARK(BM_SalvageCrafted)->Arg(1)->Arg(2)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SalvageCraftedInItsTree)->Arg(1)->Arg(2)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_SalvageDamaged)->Arg(1)->Arg(2)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    phone::Logger::shared().removeAllSinks();  // the salvage's lines, each iteration
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    return 0;
}
