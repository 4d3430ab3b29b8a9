# Helpers that turn a source folder into a library and a test folder into a test program.
#
# Every folder is globbed (CONFIGURE_DEPENDS), so adding a file needs no edit here.

set(ZESTREL_ROOT ${CMAKE_SOURCE_DIR})

function(zestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZESTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the sources of a folder (recursively unless NONRECURSIVE), minus EXCLUDE folders.
function(zestrel_collect out dir)
  cmake_parse_arguments(ARG "NONRECURSIVE" "" "EXCLUDE" ${ARGN})
  if(ARG_NONRECURSIVE)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# zestrel_include_root(TARGET [PRIVATE] PATHS ...): TARGET compiles against an include root of
# its own in the build tree, holding a link to each ROOT-relative source path given (a folder or
# a file). An #include "phone/ui/View.h" then resolves only where the target itself, or a library
# it links, exposes phone/ui, so an include that runs up the layers does not compile. The links
# are made afresh at each configure.
function(zestrel_include_root target)
  cmake_parse_arguments(ARG "PRIVATE" "" "PATHS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARG_PATHS)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${ZESTREL_ROOT}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  if(ARG_PRIVATE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# zestrel_library(NAME DIR dir [DIRS dir ...] [DEPS ...] [EXCLUDE sub ...] [EXPOSE path ...])
# A static library of every source under DIR (and the DIRS beside it). An empty folder still
# gives a library. It sees (and shows to those that link it) the ROOT-relative paths in EXPOSE,
# by default its folders themselves.
function(zestrel_library name)
  cmake_parse_arguments(ARG "" "DIR" "DIRS;DEPS;PRIVATE_DEPS;EXCLUDE;EXPOSE" ${ARGN})
  zestrel_collect(srcs ${ARG_DIR} EXCLUDE ${ARG_EXCLUDE})
  foreach(dir IN LISTS ARG_DIRS)
    zestrel_collect(more ${dir} EXCLUDE ${ARG_EXCLUDE})
    list(APPEND srcs ${more})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no sources yet.\n")
    endif()
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  if(NOT ARG_EXPOSE)
    foreach(dir IN LISTS ARG_DIR ARG_DIRS)
      file(RELATIVE_PATH rel ${ZESTREL_ROOT} ${dir})
      list(APPEND ARG_EXPOSE ${rel})
    endforeach()
  endif()
  zestrel_include_root(${name} PATHS ${ARG_EXPOSE})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zestrel_warnings(${name})
endfunction()

# zestrel_separate_objects(FILE ...): each FILE is compiled on its own, outside the unity
# batches. A batch is one member of the static library, so a program that uses anything in it
# takes all of it, and with it every shared library its sources call: the web and video views in
# a batch with the engine's text input brought the HTML, video and codec libraries (some 100
# libraries, 19 MB resident) into every engine program. Give the sources that call such a library
# their own objects, so that only a program that uses them loads it. Call it from the folder that
# makes the library.
function(zestrel_separate_objects)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# zestrel_bench(NAME SOURCES ... DEPS ...): a benchmark program, built by the target `benchmarks`
# (or by its own name), not by the default build.
function(zestrel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  zestrel_warnings(${name})
  target_compile_definitions(${name} PRIVATE
    ZESTREL_SOURCE_DIR="${ZESTREL_ROOT}"
    ZESTREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
