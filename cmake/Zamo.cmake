# zamo_library(<target> [FOLDER_NAMED] [DEPS <targets...>] [SYSTEM_INCLUDES <dirs...>])
# Builds every .cpp/.c file of the current folder (recursively) into one static
# library whose headers are reached from the folder itself, or with
# FOLDER_NAMED by the folder's name from its parent ("engine/Node.h").
function(zamo_library target)
  cmake_parse_arguments(ZL "FOLDER_NAMED" "" "DEPS;SYSTEM_INCLUDES" ${ARGN})
  set(_headers ${CMAKE_CURRENT_SOURCE_DIR})
  if(ZL_FOLDER_NAMED)
    get_filename_component(_headers ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(_src)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${_headers})
    if(ZL_DEPS)
      target_link_libraries(${target} PUBLIC ${ZL_DEPS})
    endif()
    if(ZL_SYSTEM_INCLUDES)
      target_include_directories(${target} SYSTEM PUBLIC ${ZL_SYSTEM_INCLUDES})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${_headers})
    if(ZL_DEPS)
      target_link_libraries(${target} INTERFACE ${ZL_DEPS})
    endif()
    if(ZL_SYSTEM_INCLUDES)
      target_include_directories(${target} SYSTEM INTERFACE ${ZL_SYSTEM_INCLUDES})
    endif()
  endif()
endfunction()

# zamo_test(<area> [DEPS <targets...>] [TIMEOUT <seconds>])
# One GoogleTest executable per test folder, named tests_<area>; every TEST is
# registered with CTest, labelled with its area (with its own time-out when
# TIMEOUT is given).
function(zamo_test area)
  cmake_parse_arguments(ZT "" "TIMEOUT" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  set(_exe tests_${area})
  add_executable(${_exe} ${_src})
  target_link_libraries(${_exe} PRIVATE testsupport ${ZT_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(${_exe} package_assets)
  # The paths of the built assets and of the build folder are compiled into
  # testsupport, so the tests need no environment.
  if(ZT_TIMEOUT)
    gtest_discover_tests(${_exe} DISCOVERY_TIMEOUT 60 NO_PRETTY_TYPES NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT ${ZT_TIMEOUT} LABELS ${area})
  else()
    gtest_discover_tests(${_exe} DISCOVERY_TIMEOUT 60 NO_PRETTY_TYPES NO_PRETTY_VALUES
                         PROPERTIES LABELS ${area})
  endif()
endfunction()
