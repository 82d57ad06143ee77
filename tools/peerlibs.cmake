# The face detectors that the evaluation and the benchmarks compare tovrinal
# with, found once for both: interface targets peeropencv (OpenCV's cascade
# classifier; OPENCV_CASCADE_DIR holds the cascade files) and peerdlib (dlib's
# HOG detector). Nothing of the detector needs them; a peer that is not
# installed leaves its target undefined and is left out.

find_package(OpenCV QUIET COMPONENTS core imgproc objdetect)
find_path(OPENCV_CASCADE_DIR haarcascades/haarcascade_frontalface_default.xml
  PATHS /usr/share/opencv4 /usr/local/share/opencv4 /usr/share/opencv /usr/local/share/opencv
  NO_DEFAULT_PATH)
if(OpenCV_FOUND AND OPENCV_CASCADE_DIR)
  add_library(peeropencv INTERFACE)
  target_include_directories(peeropencv INTERFACE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(peeropencv INTERFACE ${OpenCV_LIBS})
else()
  message(STATUS "OpenCV or its cascade files not found (Debian: libopencv-dev, opencv-data): OpenCV peers left out")
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(DLIB QUIET dlib-1)
endif()
if(DLIB_FOUND)
  # Its link line names BLAS and LAPACK by path; they must follow the objects.
  add_library(peerdlib INTERFACE)
  target_include_directories(peerdlib INTERFACE ${DLIB_INCLUDE_DIRS})
  target_compile_options(peerdlib INTERFACE ${DLIB_CFLAGS_OTHER})
  target_link_libraries(peerdlib INTERFACE ${DLIB_LDFLAGS})
else()
  find_library(DLIB_LIBRARY dlib)
  find_path(DLIB_INCLUDE_DIR dlib/image_processing/frontal_face_detector.h)
  if(DLIB_LIBRARY AND DLIB_INCLUDE_DIR)
    add_library(peerdlib INTERFACE)
    target_include_directories(peerdlib INTERFACE ${DLIB_INCLUDE_DIR})
    target_link_libraries(peerdlib INTERFACE ${DLIB_LIBRARY})
  else()
    message(STATUS "dlib not found (Debian: libdlib-dev): dlib peers left out")
  endif()
endif()
