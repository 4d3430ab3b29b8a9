# `zestrel --help` is help: the usage on standard output, then a line for each option of it that
# says what the option does; status 0, nothing on the error output. An unknown or incomplete
# option is an error that names what was wrong, above the usage, on the error output, status 2;
# nothing is started.
#   cmake -DHOST=<zestrel> -P HostHelpTest.cmake
set(failures "")
foreach(help --help -h)
  execute_process(COMMAND ${HOST} ${help} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^usage: zestrel " OR NOT err STREQUAL "")
    string(APPEND failures "zestrel ${help}: status ${status}, stdout:\n${out}stderr:\n${err}\n")
  endif()
endforeach()

# The synopsis is the text up to its first empty line; each of its options has a line of its
# own below: two spaces, the option (after "-h, " for --help) and its value's name, then, past
# two spaces at least, what it does.
string(FIND "${out}" "\n\n" synopsisEnd)
if(synopsisEnd EQUAL -1)
  string(APPEND failures "zestrel --help: nothing but the synopsis:\n${out}\n")
else()
  string(SUBSTRING "${out}" 0 ${synopsisEnd} synopsis)
  string(REGEX MATCHALL "--[a-z][a-z-]*" options "${synopsis}")
  list(REMOVE_DUPLICATES options)
  string(REPLACE "\n" ";" lines "${out}")
  foreach(option IN LISTS options)
    set(told FALSE)
    foreach(line IN LISTS lines)
      if(line MATCHES "^  (-h, )?${option}( [^ ]+)?   *[^ ]")
        set(told TRUE)
      endif()
    endforeach()
    if(NOT told)
      string(APPEND failures "zestrel --help: no line says what ${option} does\n")
    endif()
  endforeach()
endif()

# Each case: the arguments, separated by "|", and what the error line must say.
set(cases
  "--bogus|unknown option --bogus"
  "--no-window|--bogus|unknown option --bogus"
  "--data-dir|--data-dir needs a value"
  "--steps|many|--steps does not take \"many\""
  "--run-seconds|-1|--run-seconds does not take \"-1\""
  "--web-server|ftp://example.invalid|--web-server does not take \"ftp://example.invalid\"")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" words "${case}")
  list(POP_BACK words said)
  execute_process(COMMAND ${HOST} ${words} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  string(FIND "${err}" "zestrel: ${said}\nusage: zestrel " at)
  if(NOT status EQUAL 2 OR at EQUAL -1 OR NOT out STREQUAL "")
    string(APPEND failures "zestrel ${words}: status ${status}, wanted 2 and \"zestrel: ${said}\" above the usage; "
                           "stdout:\n${out}stderr:\n${err}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
