# Runs the gateway report of the Linux build and that of the loaded Windows
# plug-in (under the emulator) on the same images, and requires equal reports.
# cmake -DLINUX_BUILD=... -DEMULATOR=... -DHOST=... -DPLUGIN=... -DSAMPLE=...
#       -DDATA=... -DWORK=... -P comparerows.cmake
cmake_minimum_required(VERSION 3.16)
set(linuxrows ${LINUX_BUILD}/tests/gateway/gateway_rows)
if(NOT LINUX_BUILD OR NOT EXISTS ${linuxrows})
  message("Skipped: no Linux build with gateway_rows (set TOVRINAL_LINUX_BUILD)")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The first 50 validation photos, where the data and the Linux photo loader are there.
set(photos)
set(pgmtool ${LINUX_BUILD}/tests/gateway/validation_pgm)
if(IS_DIRECTORY ${DATA}/validation/caltech AND EXISTS ${pgmtool})
  execute_process(COMMAND ${pgmtool} ${DATA} ${WORK} 50
    OUTPUT_VARIABLE photos RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "validation_pgm failed")
  endif()
  string(REPLACE "\n" ";" photos "${photos}")
else()
  message(STATUS "no validation photos at ${DATA}/validation/caltech: the sample photo and made images only")
endif()

execute_process(COMMAND ${linuxrows} ${SAMPLE} ${photos}
  OUTPUT_FILE ${WORK}/linux.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gateway_rows of the Linux build failed")
endif()
execute_process(COMMAND ${EMULATOR} ${HOST} ${PLUGIN} ${SAMPLE} ${photos}
  OUTPUT_FILE ${WORK}/windows.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host program with the Windows plug-in failed")
endif()

file(STRINGS ${WORK}/linux.txt expected)
file(STRINGS ${WORK}/windows.txt actual)
list(LENGTH expected lines)
if(NOT expected STREQUAL actual)
  foreach(line IN LISTS expected)
    list(POP_FRONT actual got)
    if(NOT line STREQUAL got)
      message(FATAL_ERROR "reports differ (${WORK}/linux.txt, windows.txt):\n  Linux:   ${line}\n  Windows: ${got}")
    endif()
  endforeach()
  message(FATAL_ERROR "the Windows report has more lines than the Linux one (${WORK})")
endif()
list(LENGTH photos photocount)
message(STATUS "${lines} lines equal, ${photocount} validation photos")
