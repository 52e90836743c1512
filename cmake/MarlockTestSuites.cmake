# One CTest test per GoogleTest suite: a test program starts once per suite
# (not once per test case), so the sanitizer and Qt start-up is paid a few
# times instead of hundreds, while CTest still names the suite that failed and
# its output names the failing cases.
#
#   marlock_add_test_suites(<target> ENVIRONMENT <list>)
#
# The suites are listed when CTest starts, by running the program with
# --gtest_list_tests whenever it is newer than the list made last time
# (ListTestSuites.cmake).
function(marlock_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"set(MARLOCK_SUITES_TARGET [==[${target}]==])
set(MARLOCK_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])
set(MARLOCK_SUITES_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(MARLOCK_SUITES_ENV [==[${ARG_ENVIRONMENT}]==])
set(MARLOCK_SUITES_COSTS [==[${PROJECT_SOURCE_DIR}/tests/suite_costs.txt]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
