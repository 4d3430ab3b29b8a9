# The demo run as the README runs it, with a relative --out, draws the same frames as with an
# absolute one (the files it writes there are found again), in each scene.
#   cmake -DDEMO=<quillon-demo> -DWORK=<scratch folder> -P QuillonDemoRelativeOutTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(scene default text widgets)
  execute_process(COMMAND ${DEMO} --frames 3 --scene ${scene} --out relative-${scene}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE relative_status ERROR_VARIABLE relative_err OUTPUT_QUIET)
  execute_process(COMMAND ${DEMO} --frames 3 --scene ${scene} --out ${WORK}/absolute-${scene}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE absolute_status ERROR_VARIABLE absolute_err OUTPUT_QUIET)
  if(NOT relative_status EQUAL 0 OR NOT absolute_status EQUAL 0)
    message(FATAL_ERROR "${scene}: the demo failed (relative ${relative_status}: ${relative_err}; "
      "absolute ${absolute_status}: ${absolute_err})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${WORK}/relative-${scene}/frame-0002.png ${WORK}/absolute-${scene}/frame-0002.png RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${scene}: the frames drawn with a relative --out differ from the absolute one's")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
