// The game scene's readers of what its server sends over any body: the run reply, the energy
// check reply and the companions' file, each read whole or refused, never more companions than
// the limit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game/GameReplyReader.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const GameRunReply run = GameReplyReader::readRun(body);
    if (run.exceed) FUZZ_CHECK(std::isfinite(*run.exceed));
    if (run.kind != GameRunReply::Kind::Read) FUZZ_CHECK(!run.runDistance && !run.hasRoute);
    const CheckEnergyReply check = GameReplyReader::readCheckEnergy(body);
    if (check.kind != CheckEnergyReply::Kind::Hint) FUZZ_CHECK(check.info.empty() && check.city.empty());
    const auto companions = GameReplyReader::readCompanions(body);
    FUZZ_CHECK(companions.size() <= GameReplyReader::kMaxCompanions);
    for (const auto& c : companions) FUZZ_CHECK(c != nullptr);
    return 0;
}
