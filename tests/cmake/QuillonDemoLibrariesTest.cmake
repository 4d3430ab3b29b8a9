# The engine demo uses no video, web view, HTTP, EXIF or crash report, so it loads none of their
# libraries: a unity batch that mixes one of their callers with what the engine uses brings them
# back (19 MB resident in the demo).
#   cmake -DDEMO=<quillon-demo> -DREADELF=<readelf> -P QuillonDemoLibrariesTest.cmake
execute_process(COMMAND ${READELF} -d ${DEMO} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${DEMO}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no shared library listed for ${DEMO}")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "\\[(libavcodec|libavformat|libswscale|liblitehtml|libcurl|libexif|libunwind|libdw)[.-]")
    message(FATAL_ERROR "the demo loads ${CMAKE_MATCH_1}: ${entry}")
  endif()
endforeach()
