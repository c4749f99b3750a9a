# stackmate_library(NAME DIR [DEPS...]): a static library of every .cpp under DIR
# (sub-folders listed in EXCLUDE are left out), with src/ as the include root.
function(stackmate_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${dir}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  stackmate_warnings(${name})
endfunction()

# stackmate_warnings(TARGET): our warnings on TARGET's own sources, errors with STACKMATE_WERROR.
function(stackmate_warnings target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${STACKMATE_WERROR}>:-Werror>)
  endif()
endfunction()

# The sanitizer build's tests do not report the leaks of libraries outside the project
# (tests/lsan.supp), nor list the suppressions on standard error, which tests read; the
# programs a test starts inherit the variable.
set(STACKMATE_LSAN_MODIFICATION
    "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# stackmate_test(NAME DIR DEPS...): one GoogleTest program of every *_test.cpp under DIR.
function(stackmate_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE
    STACKMATE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    STACKMATE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  stackmate_warnings(${name})
  # gtest_discover_tests flattens the values of PROPERTIES: a list of two variables in
  # ENVIRONMENT would arrive as one variable and a stray property name. Each property carries
  # one variable instead.
  set(properties ENVIRONMENT "STACKMATE_DATA_DIR=${STACKMATE_DATA_DIR}")
  if(STACKMATE_SANITIZE)
    list(APPEND properties ENVIRONMENT_MODIFICATION "${STACKMATE_LSAN_MODIFICATION}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
