# Runs evaluate on the one-photo fixture with short sweeps and every peer
# built in, then checks the report: its files, a curve per detector, and
# tovrinal's default point finding the labelled face.
file(REMOVE_RECURSE ${OUT})
execute_process(
  COMMAND ${EVALUATE} --labels ${LABELS} --out ${OUT} --peers all --threads 2
          --dthresh -1,0,1 --neighbours 0,3,10 --adjust -0.5:0.5:0.5
          --detections ${OUT}/detections.csv
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "evaluate failed (${status}):\n${output}")
endif()

set(expected points.csv quality.md roc.dat roc.gp detections.csv)
if(WITH_GNUPLOT)
  list(APPEND expected roc.png)
endif()
foreach(name ${expected})
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "evaluate wrote no ${name}:\n${output}")
  endif()
endforeach()

file(READ ${OUT}/points.csv points)
# detector,setting,faces,found,...: the one face found at the default.
set(rows "tovrinal,dthresh=0,1,1,")
if(WITH_OPENCV)
  list(APPEND rows "opencv-haar-default-sf1.1,minNeighbors=3,1,"
                   "opencv-lbp-improved-sf1.26,minNeighbors=10,1,")
endif()
if(WITH_DLIB)
  list(APPEND rows "dlib-hog,adjust=0,1," "dlib-hog-up1,adjust=0.5,1,")
endif()
foreach(row ${rows})
  string(FIND "${points}" "\n${row}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "points.csv has no row starting ${row}:\n${points}")
  endif()
endforeach()

file(READ ${OUT}/quality.md quality)
string(FIND "${quality}" "| tovrinal | dthresh |" at)
if(at EQUAL -1)
  message(FATAL_ERROR "quality.md has no row for tovrinal:\n${quality}")
endif()
# The found rate by eye distance reads tovrinal at its default: the one face found.
string(FIND "${quality}" "| tovrinal | dthresh=0 | " at)
if(at EQUAL -1)
  message(FATAL_ERROR "quality.md has no eye-distance row for tovrinal at dthresh=0:\n${quality}")
endif()
