# Runs one scenario through the driver and compares its output with the expected file. A
# story that ends in a script error has NAME.stderr beside it: the run must then end with exit
# status 2 and write exactly that to standard error.
string(REGEX REPLACE "\\.script$" ".expected" expected_file "${SCRIPT}")
string(REGEX REPLACE "\\.script$" ".stderr" expected_errors_file "${SCRIPT}")
execute_process(COMMAND "${DRIVER}" "${SCRIPT}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(EXISTS "${expected_errors_file}")
  file(READ "${expected_errors_file}" expected_errors)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "toroid-script exited with ${status}, not 2: ${errors}")
  endif()
  if(NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "standard error differs from ${expected_errors_file}:\n${errors}")
  endif()
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "toroid-script exited with ${status}: ${errors}")
endif()
file(READ "${expected_file}" expected)
if(NOT output STREQUAL expected)
  file(WRITE "${ACTUAL}" "${output}")
  message(FATAL_ERROR "output differs from ${expected_file}; see ${ACTUAL}\n${output}")
endif()
