# Standard input that cannot be read (a folder redirected to it) ends the run with status 2
# and says so, where an empty input is an empty script with status 0.
execute_process(COMMAND sh -c "exec \"$0\" < \"$1\"" "${DRIVER}" "${FOLDER}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "a folder as standard input: exit status ${status}, not 2: ${errors}")
endif()
if(NOT errors STREQUAL "toroid-script: standard input cannot be read\n")
  message(FATAL_ERROR "a folder as standard input: standard error is ${errors}")
endif()
if(NOT output STREQUAL "")
  message(FATAL_ERROR "a folder as standard input printed ${output}")
endif()
execute_process(COMMAND sh -c "exec \"$0\" < /dev/null" "${DRIVER}"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT output STREQUAL "")
  message(FATAL_ERROR "an empty standard input: exit status ${status}, ${errors}")
endif()
