# Runs facetrace on the one-photo fixture at a threshold that loses its clear
# face in the last stage, and checks that the trace follows it there.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${FACETRACE} --labels ${LABELS} --out ${OUT} --threads 2 --dthresh -30
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "facetrace failed (${status}):\n${output}")
endif()

file(READ ${OUT}/faces.csv faces)
if(NOT faces MATCHES "\n[^\n]*astronaut.pgm,0,missed,[^\n]*,cascade,23,")
  message(FATAL_ERROR "faces.csv does not show the face lost in the last stage:\n${faces}")
endif()
file(READ ${OUT}/stages.csv stages)
if(NOT stages MATCHES "astronaut.pgm,0,missed,[^\n]*,24,[0-9]+,0,0,-[0-9]+,")
  message(FATAL_ERROR "stages.csv has no row of the last stage with a margin below 0:\n${stages}")
endif()
file(READ ${OUT}/trace.md trace)
string(FIND "${trace}" "1 of them missed" at)
if(at EQUAL -1)
  message(FATAL_ERROR "trace.md does not count the missed face:\n${trace}")
endif()
