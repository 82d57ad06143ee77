# What the scripts that run a command on the one-photo fixture share: run it
# or fail with its output, and look for a pattern in a file it wrote.

# Runs the command given after the name; fails with the command's output.
function(run_or_fail name)
  execute_process(COMMAND ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} failed (${status}):\n${output}")
  endif()
endfunction()

# Fails with the message and the file's text when the regular expression
# does not match it.
function(expect_in_file path regex what)
  file(READ ${path} text)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what}:\n${text}")
  endif()
endfunction()
