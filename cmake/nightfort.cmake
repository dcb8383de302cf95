# Shared helpers for the project's targets: warnings and the source glob.

function(nightfort_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)  # clang (the fuzz build) has no such option
  endif()
  if(NIGHTFORT_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# nightfort_library(NAME DIR <dir> [LINK <targets...>])
# A static library of every .cpp under <dir> (relative to the current list dir).
function(nightfort_library name)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  nightfort_warnings(${name})
endfunction()

# nightfort_test(NAME DIR <dir> LINK <targets...> [ENVIRONMENT <VAR=value...>]): one
# GoogleTest executable per folder; ENVIRONMENT is set for each of its tests.
function(nightfort_test name)
  cmake_parse_arguments(ARG "" "DIR" "LINK;ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    NIGHTFORT_ASSET_DIR="${NIGHTFORT_ASSET_DIR}"
    NIGHTFORT_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NIGHTFORT_BINARY="$<TARGET_FILE:nightfort>")
  nightfort_warnings(${name})
  set(properties TIMEOUT 300)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
