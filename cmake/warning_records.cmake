# With ZORUKA_WARNING_RECORDS, every C++ compile goes through cmake/record_warnings, which keeps
# the compiler's output beside each object for cmake/check_warning_records. A launcher already
# given (ccache, say) still runs, inside it.
if(ZORUKA_WARNING_RECORDS)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/record_warnings
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
