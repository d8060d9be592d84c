# Builds a small project through cmake/record_warnings, as -DZORUKA_WARNING_RECORDS=ON builds
# the game, and fails when a record does not hold exactly what the compiler said of its last
# compile, when the launcher changes the build's output or result, or when
# cmake/check_warning_records passes a warning or fails a clean tree. Run with
# -DWORK_DIR=<a scratch folder>.
cmake_minimum_required(VERSION 3.25)

set(source ${WORK_DIR}/source)
set(tree ${WORK_DIR}/build)
set(objects ${tree}/CMakeFiles/cases.dir)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${source}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(cases LANGUAGES CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include(${CMAKE_CURRENT_LIST_DIR}/warning_records.cmake)
add_library(cases STATIC clean.cpp warns.cpp)
target_compile_options(cases PRIVATE -Wall)
")
file(WRITE ${source}/clean.cpp "int clean() { return 1; }\n")
set(warning_source "int warns() { int unused_on_purpose = 0; return 2; }\n")
file(WRITE ${source}/warns.cpp "${warning_source}")

set(mistakes "")
macro(mistake message)
  string(APPEND mistakes "\n  ${message}")
endmacro()

# build(STEP): builds the tree; its output and exit status land in STEP_output and STEP_result.
function(build step)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  set(${step}_output "${output}" PARENT_SCOPE)
  set(${step}_result "${result}" PARENT_SCOPE)
endfunction()

# check(STEP): runs cmake/check_warning_records on the tree.
function(check step)
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_warning_records ${tree}
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
  set(${step}_output "${output}" PARENT_SCOPE)
  set(${step}_result "${result}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${tree} -DZORUKA_WARNING_RECORDS=ON
                RESULT_VARIABLE configured OUTPUT_QUIET ERROR_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The small project does not configure")
endif()

# A warning: the build still succeeds and shows it, the record keeps it, the check fails and
# names the object and the warning, and the clean object's record is empty.
build(warned)
if(NOT warned_result EQUAL 0)
  mistake("a build with a warning failed: ${warned_output}")
endif()
if(NOT warned_output MATCHES "warns.cpp.*unused_on_purpose")
  mistake("the build did not show the warning: ${warned_output}")
endif()
file(READ ${objects}/warns.cpp.o.warnings warning_record)
if(NOT warning_record MATCHES "warns.cpp:1:.*-Wunused-variable")
  mistake("the record of warns.cpp.o lacks its warning: ${warning_record}")
endif()
file(READ ${objects}/clean.cpp.o.warnings clean_record)
if(NOT clean_record STREQUAL "")
  mistake("the record of clean.cpp.o is not empty: ${clean_record}")
endif()
check(warned_check)
if(warned_check_result EQUAL 0)
  mistake("the check passed a tree with a warning")
endif()
if(NOT warned_check_output MATCHES "CMakeFiles/cases.dir/warns.cpp.o.warnings")
  mistake("the check did not name the record: ${warned_check_output}")
endif()
if(NOT warned_check_output MATCHES "unused_on_purpose")
  mistake("the check did not show the warning: ${warned_check_output}")
endif()
if(warned_check_output MATCHES "clean.cpp.o")
  mistake("the check blamed the clean object: ${warned_check_output}")
endif()

# Nothing recompiled: the warning, kept from the build before, still fails the check.
build(unchanged)
if(unchanged_output MATCHES "Building CXX")
  mistake("a second build recompiled: ${unchanged_output}")
endif()
check(unchanged_check)
if(unchanged_check_result EQUAL 0)
  mistake("the check forgot a warning of an object not recompiled")
endif()

# An error: the build fails as the compiler did, and the record holds the error.
file(WRITE ${source}/warns.cpp "int warns() { return missing_on_purpose; }\n")
build(failed)
if(failed_result EQUAL 0)
  mistake("a build with an error succeeded")
endif()
file(READ ${objects}/warns.cpp.o.warnings error_record)
if(NOT error_record MATCHES "missing_on_purpose")
  mistake("the record of a failed compile lacks the error: ${error_record}")
endif()

# Mended: the record is emptied and the check passes.
file(WRITE ${source}/warns.cpp "int warns() { return 2; }\n")
build(mended)
if(NOT mended_result EQUAL 0)
  mistake("a clean build failed: ${mended_output}")
endif()
file(READ ${objects}/warns.cpp.o.warnings mended_record)
if(NOT mended_record STREQUAL "")
  mistake("the record of a clean compile is not empty: ${mended_record}")
endif()
check(mended_check)
if(NOT mended_check_result EQUAL 0)
  mistake("the check failed a clean tree: ${mended_check_output}")
endif()

# A record of a source no longer built does not count; an object without a record does.
file(WRITE ${objects}/gone.cpp.o.warnings "${warning_source}")
check(stale_check)
if(NOT stale_check_result EQUAL 0)
  mistake("the check counted a record of no object: ${stale_check_output}")
endif()
file(REMOVE ${objects}/clean.cpp.o.warnings)
check(unrecorded_check)
if(unrecorded_check_result EQUAL 0)
  mistake("the check passed an object without a record")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
if(mistakes)
  message(FATAL_ERROR "The warning records went wrong:${mistakes}")
endif()
