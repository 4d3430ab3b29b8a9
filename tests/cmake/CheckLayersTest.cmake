# Runs the layer check on a small tree with one upward include of each kind beside allowed ones
# (the app's layers and its screens' order included),
# and expects exactly those to be reported.
#   cmake -DCHECKER=cmake/CheckLayers.cmake -DFIXTURE=tests/cmake/layers-fixture -P <this file>
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECKER}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}${err}")
endif()

set(expected
  "phone/net/Client.cpp: includes \"app/Foundation/Config.h\": phone may not include app"
  "phone/ui/View.h: includes \"quillon/base/QLRef.h\": phone may not include quillon"
  "quillon/2d/Node.cpp: includes \"phone/ui/View.h\": only quillon/platform/ios may include phone"
  "quillon/base/Director.cpp: includes \"quillon/platform/ios/QLApplication.h\": the engine reaches quillon/platform/ios only through interfaces"
  "quillon/platform/ios/Application.cpp: includes \"app/Services/Game.h\": quillon may not include app"
  "quillon/3d/Sprite3D.cpp: includes \"quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h\": the 3D particles sit above the core, 2d, ui and 3d"
  "quillon/extensions/Particle3D/PU/QLPURender.cpp: includes \"quillon/editor-support/quillwork/QWLoader.h\": the editor-data readers sit above the rest of the engine"
  "app/DataCenter/Store.cpp: includes \"app/Services/CardService.h\": the data (app/DataCenter) may not include the services"
  "app/cards/CardView.cpp: includes \"app/calendar/HomeScreen.h\": app/cards sits below app/calendar among the screens"
  "app/Services/CardService.h: includes \"app/Shell/Routes.h\": the services (app/Services) may not include the shell")

string(REGEX MATCHALL "[^\n]+: includes [^\n]+" reported "${out}${err}")
list(SORT reported)
list(SORT expected)
if(NOT reported STREQUAL expected)
  list(JOIN reported "\n  " r)
  list(JOIN expected "\n  " e)
  message(FATAL_ERROR "reported:\n  ${r}\nexpected:\n  ${e}")
endif()
