# Runs facetrace on the one-photo fixture at a threshold that loses its clear
# face in the last stage, and checks that the trace follows it there.
include(${CMAKE_CURRENT_LIST_DIR}/fixturecheck.cmake)
file(REMOVE_RECURSE ${OUT})
run_or_fail(facetrace ${FACETRACE} --labels ${LABELS} --out ${OUT} --threads 2 --dthresh -30)
expect_in_file(${OUT}/faces.csv "\n[^\n]*astronaut.pgm,0,missed,[^\n]*,cascade,23,"
  "faces.csv does not show the face lost in the last stage")
expect_in_file(${OUT}/stages.csv "astronaut.pgm,0,missed,[^\n]*,24,[0-9]+,0,0,-[0-9]+,"
  "stages.csv has no row of the last stage with a margin below 0")
expect_in_file(${OUT}/trace.md "1 of them missed" "trace.md does not count the missed face")
