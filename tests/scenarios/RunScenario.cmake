# Runs one scenario through the driver and compares its output with the expected file.
string(REGEX REPLACE "\\.script$" ".expected" expected_file "${SCRIPT}")
execute_process(COMMAND "${DRIVER}" "${SCRIPT}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "toroid-script exited with ${status}: ${errors}")
endif()
file(READ "${expected_file}" expected)
if(NOT output STREQUAL expected)
  file(WRITE "${ACTUAL}" "${output}")
  message(FATAL_ERROR "output differs from ${expected_file}; see ${ACTUAL}\n${output}")
endif()
