# Run by CTest through a test program's include file: lists the program's
# GoogleTest suites (again when the program changed) and adds one test each.
if(NOT EXISTS "${MARLOCK_SUITES_EXE}")
  add_test(${MARLOCK_SUITES_TARGET}_NOT_BUILT ${MARLOCK_SUITES_TARGET}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS "${MARLOCK_SUITES_LIST}" OR "${MARLOCK_SUITES_EXE}" IS_NEWER_THAN "${MARLOCK_SUITES_LIST}")
  execute_process(COMMAND "${MARLOCK_SUITES_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 600)
  if(NOT _rc EQUAL 0)
    add_test(${MARLOCK_SUITES_TARGET}_LISTING_FAILED "${MARLOCK_SUITES_EXE}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_text "")
  foreach(_line IN LISTS _lines)
    # Suite lines start in the first column and end with a dot (a comment
    # may follow for typed suites); case lines are indented.
    if(_line MATCHES "^([^ #]+)\\.")
      set(_suite "${CMAKE_MATCH_1}")
      string(APPEND _text "add_test([==[${MARLOCK_SUITES_TARGET}.${_suite}]==] [==[${MARLOCK_SUITES_EXE}]==] [==[--gtest_filter=${_suite}.*]==])\n")
      string(APPEND _text "set_tests_properties([==[${MARLOCK_SUITES_TARGET}.${_suite}]==] PROPERTIES LABELS [==[${MARLOCK_SUITES_TARGET}]==] ENVIRONMENT [==[${MARLOCK_SUITES_ENV}]==])\n")
    endif()
  endforeach()
  file(WRITE "${MARLOCK_SUITES_LIST}" "${_text}")
endif()
include("${MARLOCK_SUITES_LIST}")
# The seconds each suite took in a run of the whole suite (tests/suite_costs.txt):
# CTest starts the long ones first where it has no times of its own yet (a
# fresh clone, as CI has), so no long suite starts last and runs alone.
if(EXISTS "${MARLOCK_SUITES_COSTS}")
  file(STRINGS "${MARLOCK_SUITES_COSTS}" _costs REGEX "^${MARLOCK_SUITES_TARGET}\\.")
  foreach(_cost IN LISTS _costs)
    if(_cost MATCHES "^([^ ]+) ([0-9.]+)$")
      set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES COST "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()
