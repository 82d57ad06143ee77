# Runs lossreport on the one-photo fixture and checks its report: the face is
# found at dthresh 0, its row in faces.csv says so, and loss.md counts it.
include(${CMAKE_CURRENT_LIST_DIR}/fixturecheck.cmake)
file(REMOVE_RECURSE ${OUT})
run_or_fail(lossreport ${LOSSREPORT} --labels ${LABELS} --out ${OUT} --threads 2 --dthresh 0)
expect_in_file(${OUT}/faces.csv "\n[^\n]*astronaut.pgm,0,[^\n]*,found\n"
  "faces.csv has no found row for the face")
file(READ ${OUT}/loss.md loss)
foreach(line "| **found** | 1 | 100.0 % |" "| all faces | 1 | 100.0 % |")
  string(FIND "${loss}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "loss.md has no line ${line}:\n${loss}")
  endif()
endforeach()

# A second threshold value is refused.
execute_process(
  COMMAND ${LOSSREPORT} --labels ${LABELS} --out ${OUT} --dthresh 0,1
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "--dthresh takes one number")
  message(FATAL_ERROR "lossreport took two thresholds (${status}):\n${output}")
endif()
