# The test command's clang check (scripts/clang-check.py) on a build of one source: it names the
# source and clang's error when clang refuses what g++ takes (a structured binding named inside a
# nested lambda), passes once the source is mended, saying how far it is as it goes, and then
# parses nothing again.
#
#   cmake -DROOT=<source tree> -DWORK=<scratch folder> -P cmake/ClangCheckTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT WORK)
  message(FATAL_ERROR "ClangCheckTest: pass -DROOT=<source tree> -DWORK=<scratch folder>")
endif()
find_program(PYTHON python3 REQUIRED)
find_program(NINJA ninja REQUIRED)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build)
set(source ${WORK}/Link.cpp)
file(WRITE ${source} [=[
#include <utility>
int linked() {
    auto [card, result] = std::make_pair(1, 2);
    return [&] { return card + result; }();
}
]=])
# As CMake writes it for g++, with the options the check drops.
file(WRITE ${WORK}/build/compile_commands.json "[{\"directory\": \"${WORK}/build\", \"command\": \"/usr/bin/c++ -O2 -Wno-subobject-linkage -Wall -Werror -std=c++17 -o Link.cpp.o -c ${source}\", \"file\": \"${source}\"}]")

function(check expected_status out)
  execute_process(COMMAND ${PYTHON} ${ROOT}/scripts/clang-check.py ${WORK}/build --jobs 1
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "the clang check answered ${status}, not ${expected_status}:\n${stdout}${stderr}")
  endif()
  set(${out} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

check(1 said)
foreach(part "Link.cpp:4" "reference to local binding 'card'" "refuses 1 of 1 translation units")
  string(FIND "${said}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the clang check's report does not say \"${part}\":\n${said}")
  endif()
endforeach()

file(WRITE ${source} [=[
#include <utility>
int linked() {
    auto records = std::make_pair(1, 2);
    auto& card = records.first;
    auto& result = records.second;
    return [&] { return card + result; }();
}
]=])
check(0 said)
string(FIND "${said}" "clang accepts all 1 translation units" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the clang check did not pass the mended source:\n${said}")
endif()
# It says what it is doing as it goes: minutes of silence on a busy machine read as a hang.
string(REGEX MATCH "clang check: 1 translation units; parsing [^\n]*\nclang check: 1 of 1 parsed \\([0-9]+ s\\), last [^\n]*Link\\.cpp"
  progress "${said}")
if(NOT progress)
  message(FATAL_ERROR "the clang check did not say how far it was as it went:\n${said}")
endif()
# Nothing changed: the stamp stands and nothing is parsed.
execute_process(COMMAND ${NINJA} -C ${WORK}/build/clang-check -n OUTPUT_VARIABLE plan)
string(FIND "${plan}" "no work to do" at)
if(at EQUAL -1)
  message(FATAL_ERROR "a second run would parse again:\n${plan}")
endif()
