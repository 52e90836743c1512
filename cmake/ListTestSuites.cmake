# Run by CTest through a test program's include file: lists the program's
# GoogleTest suites (again when the program changed) and adds the tests: the
# program whole (label "whole", what the test command runs) and its suites
# (what ctest -R Suite runs while working on them).
#
# A suite that takes long runs as a test of its own. Short suites share one
# test process, a few seconds of them together, in the program's own order:
# each process pays the start and exit of the sanitizers, the loader and Qt
# (about a quarter of a second in the sanitizer build), which for the many
# suites of under a second cost more than their cases. Such a test is named
# after its first and last suite ("test_core.ArraysTest..FileTypeTest") and
# its output names every failing case. A suite without a cost of its own in
# tests/suite_costs.txt (a new one) runs alone.
# A program not built, or one that cannot list its suites, fails in every
# run (the test command's too).
if(NOT EXISTS "${MARLOCK_SUITES_EXE}")
  add_test(${MARLOCK_SUITES_TARGET}_NOT_BUILT ${MARLOCK_SUITES_TARGET}_NOT_BUILT)
  set_tests_properties(${MARLOCK_SUITES_TARGET}_NOT_BUILT PROPERTIES LABELS "whole")
  return()
endif()
if(NOT EXISTS "${MARLOCK_SUITES_LIST}" OR "${MARLOCK_SUITES_EXE}" IS_NEWER_THAN "${MARLOCK_SUITES_LIST}")
  execute_process(COMMAND "${MARLOCK_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 600)
  if(NOT _rc EQUAL 0)
    add_test(${MARLOCK_SUITES_TARGET}_LISTING_FAILED "${MARLOCK_SUITES_EXE}" --gtest_list_tests)
    set_tests_properties(${MARLOCK_SUITES_TARGET}_LISTING_FAILED PROPERTIES LABELS "whole")
    return()
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_names "")
  foreach(_line IN LISTS _lines)
    # Suite lines start in the first column and end with a dot (a comment
    # may follow for typed suites); case lines are indented.
    if(_line MATCHES "^([^ #]+)\\.")
      list(APPEND _names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${MARLOCK_SUITES_LIST}" "set(_suites [==[${_names}]==])\n")
endif()
include("${MARLOCK_SUITES_LIST}")

# The seconds each suite took in a run of the whole suite (tests/suite_costs.txt):
# CTest starts the long tests first where it has no times of its own yet (a
# fresh clone, as CI has), so no long test starts last and runs alone.
set(_short_suite 1.5)  # seconds: a suite this short shares a process
set(_group_cost 6)     # seconds of short suites a process runs at most
if(EXISTS "${MARLOCK_SUITES_COSTS}")
  file(STRINGS "${MARLOCK_SUITES_COSTS}" _costs REGEX "^${MARLOCK_SUITES_TARGET}\\.")
  foreach(_cost IN LISTS _costs)
    if(_cost MATCHES "^${MARLOCK_SUITES_TARGET}\\.([^ ]+) ([0-9.]+)$")
      string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" _key)
      set("_cost_${_key}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

function(_marlock_add_suite_test name filter cost)
  set(_test "${MARLOCK_SUITES_TARGET}.${name}")
  add_test("${_test}" "${MARLOCK_SUITES_EXE}" "--gtest_filter=${filter}")
  set_tests_properties("${_test}" PROPERTIES LABELS "${MARLOCK_SUITES_TARGET}" ENVIRONMENT "${MARLOCK_SUITES_ENV}")
  if(NOT "${cost}" STREQUAL "")
    set_tests_properties("${_test}" PROPERTIES COST "${cost}")
  endif()
endfunction()

# Costs are summed in tenths of a second (CMake's math is integral).
function(_marlock_tenths value out)
  string(REGEX REPLACE "^([0-9]+)(\\.([0-9]))?.*$" "\\1" _whole "${value}")
  string(REGEX REPLACE "^[0-9]+\\.?([0-9]?).*$" "\\1" _tenth "${value}")
  if(_tenth STREQUAL "")
    set(_tenth 0)
  endif()
  math(EXPR _t "${_whole} * 10 + ${_tenth}")
  set(${out} ${_t} PARENT_SCOPE)
endfunction()
_marlock_tenths(${_short_suite} _short_tenths)
_marlock_tenths(${_group_cost} _group_tenths)

set(_group "")
set(_group_sum 0)
set(_whole_sum 0)
macro(_marlock_close_group)
  if(_group)
    list(GET _group 0 _first)
    list(GET _group -1 _last)
    list(LENGTH _group _count)
    if(_count EQUAL 1)
      set(_name "${_first}")
    else()
      set(_name "${_first}..${_last}")
    endif()
    list(TRANSFORM _group APPEND ".*" OUTPUT_VARIABLE _filters)
    string(REPLACE ";" ":" _filter "${_filters}")
    math(EXPR _whole "${_group_sum} / 10")
    math(EXPR _tenth "${_group_sum} % 10")
    _marlock_add_suite_test("${_name}" "${_filter}" "${_whole}.${_tenth}")
  endif()
  set(_group "")
  set(_group_sum 0)
endmacro()

foreach(_suite IN LISTS _suites)
  string(MAKE_C_IDENTIFIER "${_suite}" _key)
  set(_cost "${_cost_${_key}}")
  set(_short FALSE)
  set(_cost_tenths 10)
  if(NOT _cost STREQUAL "")
    _marlock_tenths(${_cost} _cost_tenths)
    if(_cost_tenths LESS _short_tenths)
      set(_short TRUE)
    endif()
  endif()
  math(EXPR _whole_sum "${_whole_sum} + ${_cost_tenths}")
  if(_short)
    math(EXPR _next "${_group_sum} + ${_cost_tenths}")
    if(_group AND _next GREATER _group_tenths)
      _marlock_close_group()
    endif()
    list(APPEND _group "${_suite}")
    math(EXPR _group_sum "${_group_sum} + ${_cost_tenths}")
  else()
    _marlock_add_suite_test("${_suite}" "${_suite}.*" "${_cost}")
  endif()
endforeach()
_marlock_close_group()

# The whole program in one process, its suites in the program's own order:
# a test that passes only after what an earlier suite left, or fails after
# it, shows here; the per-suite tests above never share a process with most
# of the others. The test command runs these (ctest -L whole), one
# process per program, so the check costs the run no time; a suite is run
# alone by its name (ctest -R Suite). Its cost is the sum of its suites'.
add_test("${MARLOCK_SUITES_TARGET}" "${MARLOCK_SUITES_EXE}" --gtest_brief=1)
math(EXPR _whole "${_whole_sum} / 10")
math(EXPR _tenth "${_whole_sum} % 10")
set_tests_properties("${MARLOCK_SUITES_TARGET}" PROPERTIES LABELS "whole" ENVIRONMENT "${MARLOCK_SUITES_ENV}"
  COST "${_whole}.${_tenth}")
