# Run at build time (cmake -P) once a test program is linked: asks the program for its tests and
# writes the ctest file that registers them, whole suites packed into processes of about
# TESTS_PER_PROCESS tests each. One process per test would pay the start of the program (Qt, and
# the sanitizers' start-up in the test build) a thousand times over.
#
# Each ctest test is named after its program and the suites it runs, so that `ctest -R Suite`
# still finds a suite and a failure names where it lies; --output-on-failure shows the failed
# cases by name. The long runs named in SoakLabels.cmake are left out of the packed processes and
# registered one by one with the label "soak"; the long suites named there run in processes of
# their own.
#
# Variables: TEST_EXECUTABLE, TEST_PROGRAM, CTEST_FILE, WORKING_DIR, TESTS_PER_PROCESS, TIMEOUT.

cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/SoakLabels.cmake)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# "Suite.\n  Test\n" lines; parameterised ones carry a "  # GetParam() = ..." remark.
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
set(soak "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
    set(name "${suite}.${CMAKE_MATCH_1}")
    if(name IN_LIST MORVA_SOAK_TESTS)
      list(APPEND soak "${name}")
    else()
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endif()
endforeach()

set(text "# Written by TestProcesses.cmake from ${TEST_PROGRAM} --gtest_list_tests.\n")
function(register name filter)
  string(REPLACE ";" " " properties "TIMEOUT;${TIMEOUT};${ARGN}")
  string(APPEND text
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] ${properties})\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

set(batch "")
set(batch_tests 0)
macro(flush)
  if(batch)
    set(exclude "")
    foreach(name IN LISTS soak)
      string(REGEX REPLACE "\\.[^.]*$" "" soak_suite "${name}")
      if(soak_suite IN_LIST batch)
        list(APPEND exclude "${name}")
      endif()
    endforeach()
    string(REPLACE ";" "," batch_name "${batch}")
    list(TRANSFORM batch APPEND ".*")
    string(REPLACE ";" ":" batch_filter "${batch}")
    if(exclude)
      string(REPLACE ";" ":" exclude "${exclude}")
      string(APPEND batch_filter "-${exclude}")
    endif()
    register("${TEST_PROGRAM}:${batch_name}" "${batch_filter}")
  endif()
  set(batch "")
  set(batch_tests 0)
endmacro()

foreach(suite IN LISTS suites)
  if(count_${suite} EQUAL 0)
    continue()
  endif()
  if(suite IN_LIST MORVA_ALONE_SUITES)
    set(packed "${batch}")
    set(packed_tests ${batch_tests})
    set(batch "${suite}")
    flush()
    set(batch "${packed}")
    set(batch_tests ${packed_tests})
    continue()
  endif()
  list(APPEND batch "${suite}")
  math(EXPR batch_tests "${batch_tests} + ${count_${suite}}")
  if(batch_tests GREATER_EQUAL TESTS_PER_PROCESS)
    flush()
  endif()
endforeach()
flush()

foreach(name IN LISTS soak)
  register("${name}" "${name}" LABELS soak)
endforeach()

file(WRITE "${CTEST_FILE}" "${text}")
