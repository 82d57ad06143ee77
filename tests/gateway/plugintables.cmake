# Checks a Windows plug-in's tables with objdump -p: mexFunction is its only
# export, and it imports from MATLAB's libmx.dll and libmex.dll and from
# Windows' own DLLs only, none of MinGW's runtime.
# cmake -DOBJDUMP=... -DPLUGIN=... -P plugintables.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND ${OBJDUMP} -p ${PLUGIN} OUTPUT_VARIABLE tables RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump -p ${PLUGIN} failed")
endif()

# The export table lists "[ordinal] name" lines after "[Ordinal/Name Pointer]
# Table"; brackets become angle brackets first, since CMake lists treat
# brackets specially.
string(REPLACE "[" "<" tables "${tables}")
string(REPLACE "]" ">" tables "${tables}")
string(REGEX MATCH "<Ordinal/Name Pointer> Table[^\n]*\n(([ \t]+<[ 0-9]+>[^\n]*\n)*)" match "${tables}")
string(REGEX MATCHALL ">[ \t]+[^ \t\n]+" exports "${CMAKE_MATCH_1}")
list(TRANSFORM exports REPLACE "^>[ \t]+" "")
if(NOT exports STREQUAL "mexFunction")
  message(FATAL_ERROR "exports are '${exports}', expected mexFunction alone")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${tables}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOLOWER)
foreach(dll libmx.dll libmex.dll)
  if(NOT dll IN_LIST imports)
    message(FATAL_ERROR "${dll} is not imported (imports: ${imports})")
  endif()
endforeach()
foreach(dll IN LISTS imports)
  if(NOT dll MATCHES "^(libmx|libmex|kernel32|msvcrt|user32|advapi32|api-ms-win-.*)\\.dll$")
    message(FATAL_ERROR "imports ${dll}, which Windows does not provide (imports: ${imports})")
  endif()
endforeach()
message(STATUS "exports: ${exports}; imports: ${imports}")
