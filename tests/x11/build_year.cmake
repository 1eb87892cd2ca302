# Configures and builds the program and its picture checks for another calendar year (or
# the perpetual calendar, YEAR=any), in a tree of its own, with the compiler and flags of
# the build that runs the tests:
#   cmake -DSOURCE_DIR=... -DTREE=... -DYEAR=... -DGENERATOR=... -DBUILD_TYPE=...
#         -DCXX=... -DCXX_FLAGS=... -P build_year.cmake
# A cross build gives TOOLCHAIN=... in place of CXX and builds the program alone, without
# its tests.
foreach(setting SOURCE_DIR TREE YEAR GENERATOR)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "build_year.cmake needs -D${setting}=...")
  endif()
endforeach()
if(DEFINED TOOLCHAIN)
  set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DBUILD_TESTING=OFF)
  set(targets calendar-tevorin tevorin_pictures_host)
elseif(DEFINED CXX)
  set(compiler -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_FLAGS=${CXX_FLAGS})
  set(targets calendar-tevorin tevorin_picture_tests)
else()
  message(FATAL_ERROR "build_year.cmake needs -DCXX=... or -DTOOLCHAIN=...")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${TREE} -G ${GENERATOR}
    -DTEVORIN_CALENDAR_YEAR=${YEAR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${compiler}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the ${YEAR} build in ${TREE} failed: ${status}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${TREE} --parallel 8 --target ${targets}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the ${YEAR} program and pictures in ${TREE} failed: ${status}")
endif()
