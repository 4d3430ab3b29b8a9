// The game map inside the app, against the API double: opening it from the home screen's map
// route to the first frame the engine presents into the screen (the engine started, the scenes,
// the city map and the route loaded; goal under 300 ms, each time), the first time in a process
// (cold: each a fresh process of this program, its fonts, pictures and GL programs read and made
// afresh; the files themselves in the system's cache; with 5 and with 20 companions) and again
// (warm), one frame of the map being panned with 20 companions on it at 750 x 1334 (goal under
// 8 ms of the main thread's CPU), and the process's resident memory and malloc's bytes in use
// after ten openings and closings against after one (goal: at most 100 KiB higher), and the heap
// the open map holds (goal: at most 35 MiB), with what holds it. Wall and the main thread's CPU
// time are both given; on a shared machine read the CPU figures.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTTPManager.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/Foundation/ZRNavigationController.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Shell/ZRShellWiring.h"
#include "app/game/MainScene.h"
#include "app/game/ZRGameMapViewController.h"
#include "bench/AppScreenBench.h"
#include "phone/foundation/Reachability.h"
#include "phone/foundation/RunLoop.h"
#include "phone/gl/GLDrawable.h"
#include "phone/ui/Screen.h"
#include "quillon/2d/QLFontAtlas.h"
#include "quillon/2d/QLLabel.h"
#include "quillon/2d/QLProtectedNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLDirector.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"
#include "tests/support/ApiDouble.h"
#include "tests/support/GamePaths.h"
#include "tests/support/SocialPaths.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The CPU time of every thread of the process (the rasteriser's included): on a loaded machine
// the frame's work where the wall time is also waiting for a core.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The bytes malloc has handed out and not had back (its arenas and its mapped blocks): what
// the process holds, without the free pages glibc keeps in its arenas (but with the freed
// blocks each thread's cache keeps for its next allocations, which malloc counts as handed out).
long heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// The textures a map holds, in MiB as the engine counts a texture (its pixels times its bits a
// pixel), each texture once (by its GL name), by holder.
struct MapTextures {
    double halves = 0;    // drawn by the scene's sprites outside the texture cache: the map halves
    double pictures = 0;  // the texture cache's pictures from the app's files (markers, icons, tips)
    double avatars = 0;   // the texture cache's companions' avatars, downloaded into friendsPhoto/
    double text = 0;      // the labels' glyph pages and their system-font text
    double total() const { return halves + pictures + avatars + text; }
};

double mebibytes(double bytes) { return bytes / (1024.0 * 1024.0); }

double textureMiB(const quillon::Texture2D* texture) {
    return mebibytes(double(texture->getPixelsWide()) * texture->getPixelsHigh() * texture->getBitsPerPixel() / 8);
}

// The labels' textures first, so that a label's own sprite is not taken for a picture.
void addSceneTextures(quillon::Node* node, std::unordered_set<GLuint>& seen, MapTextures& out) {
    const auto add = [&](quillon::Texture2D* texture, double& holder) {
        if (texture && seen.insert(texture->getName()).second) holder += textureMiB(texture);
    };
    if (auto* label = dynamic_cast<quillon::Label*>(node)) {
        if (quillon::FontAtlas* atlas = label->getFontAtlas())
            for (size_t page = 0; page < atlas->getPageCount(); ++page) add(atlas->getTexture(int(page)), out.text);
        if (quillon::Sprite* sprite = label->getTextSprite()) add(sprite->getTexture(), out.text);
    }
    if (auto* textured = dynamic_cast<quillon::TextureProtocol*>(node)) add(textured->getTexture(), out.halves);
    for (quillon::Node* child : node->getChildren()) addSceneTextures(child, seen, out);
    // A widget keeps its renderers (a text's label, a picture's sprite) outside its children.
    if (auto* widget = dynamic_cast<quillon::ProtectedNode*>(node))
        for (quillon::Node* child : widget->getProtectedChildren()) addSceneTextures(child, seen, out);
}

// The cache lists each texture with its GL name, size and bits a pixel; the scene adds those it
// draws from outside the cache.
MapTextures mapTextures(quillon::Node* scene) {
    MapTextures out;
    std::unordered_set<GLuint> seen;
    const std::string info = quillon::Director::getInstance()->getTextureCache()->getCachedTextureInfo();
    static const std::regex entry("\"([^\"]*)\" rc=\\d+ id=(\\d+) (\\d+) x (\\d+) @ (\\d+) bpp");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), entry); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        if (!seen.insert(GLuint(std::stoul(m[2]))).second) continue;
        const double mib = mebibytes(std::stod(m[3]) * std::stod(m[4]) * std::stod(m[5]) / 8);
        (m[1].str().find("/friendsPhoto/") != std::string::npos ? out.avatars : out.pictures) += mib;
    }
    if (scene) addSceneTextures(scene, seen, out);
    return out;
}

// The renderbuffers of the bound frame buffer (colour, depth, stencil), in MiB at the sizes GL
// gives them.
double framebufferMiB() {
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    std::set<GLint> seen;
    double bytes = 0;
    for (const GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}) {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_RENDERBUFFER) continue;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        if (!seen.insert(name).second) continue;
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
        GLint width = 0, height = 0, bits = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        for (const GLenum size : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                                  GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE}) {
            GLint n = 0;
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, size, &n);
            bits += n;
        }
        bytes += double(width) * height * bits / 8;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
    while (glGetError() != GL_NO_ERROR) {}
    return mebibytes(bytes);
}

// What the heap holds besides the textures, the frame buffer and the engine's renderer (the
// Director's vertex and index batches, one object): the GL driver's own (its context, compiled
// programs, binned frames) and the engine's and app's objects.
double restMiB(long heapKiB, long heapBeforeKiB, const MapTextures& textures, double framebuffer) {
    return double(heapKiB - heapBeforeKiB) / 1024 - textures.total() - framebuffer - mebibytes(sizeof(quillon::Renderer));
}

struct GameMapWorld {
    zestrel::bench::AppScreenWorld world{"game-map"};
    zestrel::testing::ApiDouble api;
    std::shared_ptr<phone::ViewController> home;
    std::shared_ptr<ZRNavigationController> nav;

    explicit GameMapWorld(int companions) {
        phone::Screen::main().configure({375, 667}, 2);  // 750 x 1334 pixels
        phone::Reachability::shared().setStatus(phone::Reachability::Status::ReachableViaWiFi);
        api.start();
        zestrel::testing::installSocialPaths(api);
        zestrel::testing::installGamePaths(api);
        api.addToken("tok-me", "me");
        zestrel::testing::seedGameFriends(api, "me", companions, companions, api.baseURL());
        ZRAppSettings settings;
        settings.productionServer = api.baseURL();
        ZRAppConfig::setSettings(settings);
        ZRShellWiring::install();
        auto user = std::make_shared<ZRUser>();
        user->accountId = "me";
        user->token = "tok-me";
        ZRDataService::sharedService().updateUser(user);
        ZRDataService::sharedService().setUser(user);
        ZRHTTPManager::sharedManager().setToken("tok-me");
        bool fetched = false;
        ZRGameMapService::sharedService().getCurrentGameRunRouteInfoWithSucceedBlock(
            [&](const ZRGameRunRouteInfo&) { fetched = true; }, [&](const phone::Error&) { fetched = true; });
        phone::RunLoop::main().runUntil([&] { return fetched; }, 10);
        home = std::make_shared<phone::ViewController>();
        nav = std::make_shared<ZRNavigationController>(home);
        world.openWindow(nav);
        zestrel::bench::AppScreenWorld::frame();
    }
    ~GameMapWorld() {
        close();
        ZRHTTPManager::sharedManager().cancelAllOperations();
        api.stop();
    }

    ZRGameMapViewController* top() const { return dynamic_cast<ZRGameMapViewController*>(nav->topViewController()); }

    // The map route, then frames until the engine has presented one; the wall time to it.
    double open() {
        const auto start = Clock::now();
        route();
        firstFrame();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // The map's screen pushed: the engine started and its scene built, no frame drawn yet.
    void route() { ZRHomeRouter::shared().open(ZRRoute::GameMap{}); }
    void firstFrame() {
        ZRGameMapViewController* map = top();
        for (int i = 0; i < 600 && map && map->surfaceView() && map->surfaceView()->drawable()->presentedFrames() == 0; ++i)
            phone::RunLoop::main().advance(1.0 / 60);
    }
    // Back to the home screen; frames until the Director has gone.
    void close() {
        if (ZRGameMapViewController* map = top()) map->back();
        for (int i = 0; i < 120 && quillon::Director::getInstanceIfExists(); ++i) phone::RunLoop::main().advance(1.0 / 60);
        phone::RunLoop::main().advance(0.5);
    }
};

// The flag that makes this program one cold opening: it prints the wall and CPU seconds.
constexpr const char* kColdOpeningFlag = "--cold-opening-child";
constexpr const char* kColdOpeningMark = "cold opening: ";

int coldOpeningChild(int companions) {
    GameMapWorld w(companions);
    const double cpu0 = threadCpuSeconds();
    const double wall = w.open();
    const double cpu = threadCpuSeconds() - cpu0;
    std::printf("%s%.9f %.9f\n", kColdOpeningMark, wall, cpu);
    std::fflush(stdout);
    return 0;
}

// This program run again with `flag` and `arg` (and `env`, "NAME=value", set for it): what it
// printed after its last `mark`, or nothing when it failed or did not print one.
std::string childReport(const char* flag, const std::string& arg, const std::string& env, const char* mark) {
    std::vector<std::string> entries;
    const std::string name = env.substr(0, env.find('=') + 1);
    for (char** e = environ; *e; ++e)
        if (name.empty() || std::strncmp(*e, name.c_str(), name.size()) != 0) entries.emplace_back(*e);
    if (!env.empty()) entries.push_back(env);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char self[] = "/proc/self/exe";
    std::string flagText = flag, argText = arg;
    char* argv[] = {self, flagText.data(), argText.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    // The figures follow their mark (the app prints on the same output).
    const size_t at = text.rfind(mark);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return {};
    return text.substr(at + std::strlen(mark));
}

// One cold opening with `companions` in a new process of this program; false when it did not
// report.
bool coldOpening(int companions, double& wall, double& cpu) {
    const std::string report = childReport(kColdOpeningFlag, std::to_string(companions), "", kColdOpeningMark);
    return std::sscanf(report.c_str(), "%lf %lf", &wall, &cpu) == 2;
}

void BM_GameMapColdOpenToFirstFrame(benchmark::State& state) {
    double cpu = 0;
    for (auto _ : state) {
        double wall = 0, childCpu = 0;
        if (!coldOpening(static_cast<int>(state.range(0)), wall, childCpu)) {
            state.SkipWithError("the cold opening's process did not report");
            break;
        }
        state.SetIterationTime(wall);
        cpu += childCpu;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_GameMapColdOpenToFirstFrame)->Arg(5)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameMapOpenToFirstFrame(benchmark::State& state) {
    GameMapWorld w(5);
    w.open();  // the first opening reads the fonts and images from disk once
    w.close();
    double cpu = 0;
    for (auto _ : state) {
        const double cpu0 = threadCpuSeconds();
        const double wall = w.open();
        state.SetIterationTime(wall);
        cpu += threadCpuSeconds() - cpu0;
        state.PauseTiming();
        w.close();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameMapOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One finger dragging across the map, a frame per move.
void BM_GameMapPanFrame20Companions(benchmark::State& state) {
    GameMapWorld w(20);
    w.open();
    phone::RunLoop::main().advance(2.0);  // the companions' avatars in, the intro over
    quillon::GLView* view = quillon::Director::getInstance()->getOpenGLView();
    auto* director = static_cast<quillon::DisplayLinkDirector*>(quillon::Director::getInstance());
    intptr_t id = 1;
    float x = 600, y = 1300;
    view->handleTouchesBegin(1, &id, &x, &y);
    double cpu = 0, allCpu = 0;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over 200 pixels, so the map never hits its edge and stops.
        x += (step++ / 40) % 2 ? 5.f : -5.f;
        const double cpu0 = threadCpuSeconds();
        const double all0 = processCpuSeconds();
        const auto start = Clock::now();
        view->handleTouchesMove(1, &id, &x, &y);
        director->mainLoop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        cpu += threadCpuSeconds() - cpu0;
        allCpu += processCpuSeconds() - all0;
    }
    view->handleTouchesEnd(1, &id, &x, &y);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(allCpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameMapPanFrame20Companions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The process's memory once the map has closed and malloc_trim has given back what it can.
struct Settled {
    long resident = 0;    // KiB
    long heapInUse = 0;   // KiB
    long mainArena = 0;   // KiB of the resident size in the main arena's [heap] mapping
    size_t freeChunks = 0;  // free blocks in malloc's arenas (each keeps its partial pages)
};

long mainArenaResidentKiB() {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        bool inHeap = false;
        while (std::fgets(line, sizeof line, f)) {
            unsigned long low = 0, high = 0;
            long value = 0;
            if (std::sscanf(line, "%lx-%lx ", &low, &high) == 2)  // a mapping's first line
                inHeap = std::strstr(line, "[heap]") != nullptr;
            else if (inHeap && std::sscanf(line, "Rss: %ld kB", &value) == 1)
                kib += value;
        }
        std::fclose(f);
    }
    return kib;
}

Settled settle() {
    malloc_trim(0);
    Settled s;
    s.resident = residentKiB();
    s.heapInUse = heapInUseKiB();
    s.mainArena = mainArenaResidentKiB();
    s.freeChunks = mallinfo2().ordblks;
    return s;
}

void openAndClose(GameMapWorld& w) {
    w.open();
    phone::RunLoop::main().advance(0.5);
    w.close();
}

// The flag that makes this program measure ten openings after one, glibc's per-thread cache of
// freed blocks turned off: it prints the resident and heap growth in KiB.
constexpr const char* kTenOpeningsFlag = "--ten-openings-child";
constexpr const char* kTenOpeningsMark = "ten openings: ";

int tenOpeningsChild() {
    GameMapWorld w(20);
    openAndClose(w);
    const Settled one = settle();
    for (int i = 0; i < 10; ++i) openAndClose(w);
    const Settled ten = settle();
    std::printf("%s%ld %ld\n", kTenOpeningsMark, ten.resident - one.resident, ten.heapInUse - one.heapInUse);
    std::fflush(stdout);
    return 0;
}

void BM_GameMapMemoryAfterTenOpenings(benchmark::State& state) {
    GameMapWorld w(20);
    for (auto _ : state) {
        // The first opening runs as long as each of the ten: one without the companions' avatars
        // and the intro would leave the app's caches (images, statements) to fill in the second.
        const long heapBefore = heapInUseKiB();
        w.route();
        // Built, before any frame: the engine, the GL context and its programs, the scene.
        MainScene* scene = w.top() ? w.top()->mainScene : nullptr;
        const long heapBuilt = heapInUseKiB();
        const MapTextures texturesBuilt = mapTextures(scene);
        const double framebufferBuilt = framebufferMiB();
        w.firstFrame();
        phone::RunLoop::main().advance(0.5);
        // What the open map holds on the heap (the driver's frames in flight included).
        const long heapOpen = heapInUseKiB();
        const MapTextures textures = mapTextures(scene);
        const double framebuffer = framebufferMiB();
        w.close();
        const Settled one = settle();
        for (int i = 0; i < 10; ++i) openAndClose(w);
        const Settled ten = settle();
        state.counters["rss_after_1_MiB"] = static_cast<double>(one.resident) / 1024;
        state.counters["rss_after_11_MiB"] = static_cast<double>(ten.resident) / 1024;
        state.counters["growth_KiB"] = static_cast<double>(ten.resident - one.resident);
        // The resident size also counts what glibc keeps of freed memory (the pages of its
        // arenas that malloc_trim cannot give back around a block still in use); the heap in use
        // does not, but counts the freed blocks a thread's cache keeps for its next allocations.
        state.counters["heap_after_1_MiB"] = static_cast<double>(one.heapInUse) / 1024;
        state.counters["heap_after_11_MiB"] = static_cast<double>(ten.heapInUse) / 1024;
        state.counters["heap_growth_KiB"] = static_cast<double>(ten.heapInUse - one.heapInUse);
        state.counters["growth_main_arena_KiB"] = static_cast<double>(ten.mainArena - one.mainArena);
        state.counters["free_chunks_growth"] = static_cast<double>(ten.freeChunks) - static_cast<double>(one.freeChunks);
        // The same in a process without that cache (the tunable appended to any the run has).
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        const std::string noCache = std::string("GLIBC_TUNABLES=") + (tunables && *tunables ? std::string(tunables) + ":" : "") +
                                    "glibc.malloc.tcache_count=0";
        long growthNoCache = 0, heapGrowthNoCache = 0;
        if (std::sscanf(childReport(kTenOpeningsFlag, "20", noCache, kTenOpeningsMark).c_str(), "%ld %ld", &growthNoCache,
                        &heapGrowthNoCache) == 2) {
            state.counters["no_tcache_growth_KiB"] = static_cast<double>(growthNoCache);
            state.counters["no_tcache_heap_growth_KiB"] = static_cast<double>(heapGrowthNoCache);
        }
        state.counters["map_heap_MiB"] = static_cast<double>(heapOpen - heapBefore) / 1024;
        // What holds it: the textures by picture, the frame buffer, the engine's renderer, and the
        // rest as it stood before the first frame and what the frames added to it.
        state.counters["map_tex_halves_MiB"] = textures.halves;
        state.counters["map_tex_pictures_MiB"] = textures.pictures;
        state.counters["map_tex_avatars_MiB"] = textures.avatars;
        state.counters["map_tex_text_MiB"] = textures.text;
        state.counters["map_framebuffer_MiB"] = framebuffer;
        state.counters["map_renderer_MiB"] = mebibytes(sizeof(quillon::Renderer));
        const double restBuilt = restMiB(heapBuilt, heapBefore, texturesBuilt, framebufferBuilt);
        state.counters["map_rest_built_MiB"] = restBuilt;
        state.counters["map_rest_frames_MiB"] = restMiB(heapOpen, heapBefore, textures, framebuffer) - restBuilt;
    }
}
BENCHMARK(BM_GameMapMemoryAfterTenOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kColdOpeningFlag) == 0) return coldOpeningChild(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], kTenOpeningsFlag) == 0) return tenOpeningsChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
