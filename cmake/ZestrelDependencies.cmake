# Every external library the project links, found once here.
# Packages come from deps/debian-packages.txt (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig harfbuzz)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(EXIF REQUIRED IMPORTED_TARGET libexif)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(litehtml REQUIRED)
# Debian's shared litehtml target names no include folder; its headers sit in include/litehtml.
find_path(LITEHTML_INCLUDE_DIR litehtml.h PATH_SUFFIXES litehtml REQUIRED)
set_property(TARGET litehtml APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${LITEHTML_INCLUDE_DIR})
pkg_check_modules(UNWIND REQUIRED IMPORTED_TARGET libunwind)
pkg_check_modules(DW REQUIRED IMPORTED_TARGET libdw)
find_package(RapidJSON REQUIRED)
pkg_check_modules(FLATBUFFERS REQUIRED IMPORTED_TARGET flatbuffers)
find_package(tinyobjloader REQUIRED)
find_package(Bullet REQUIRED)
# The desktop window of the host (phone/ui/DesktopScreen.cpp); without SDL2 the host runs on its
# virtual screen only.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
if(NOT SDL2_FOUND)
  message(STATUS "SDL2 not found: zestrel opens no desktop window (apt install libsdl2-dev)")
endif()

# Recast/Detour ship bare libraries without a package file.
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
find_library(DEBUG_UTILS_LIB DebugUtils REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation recast REQUIRED)
add_library(zestrel_recast INTERFACE)
target_include_directories(zestrel_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(zestrel_recast INTERFACE
  ${DEBUG_UTILS_LIB} ${DETOUR_TILECACHE_LIB} ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

if(ZESTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
# Google Benchmark and the benchmarks' peers come from deps/debian-packages-bench.txt and are
# looked for in bench/CMakeLists.txt: a build without them builds everything but the benchmarks.
