# Reads plugin_sources.txt, the list of the plug-in's sources that
# build_tovrinal.m builds from too: the core's sources go into tovrinalcore
# with their own flags, the gateway's into TOVRINAL_GATEWAY_SOURCES for the
# plug-in and the gateway tests. A source in the plug-in's folders that the
# list misses stops the configuration, so that no build can leave it out.
function(read_plugin_sources)
  set(list_file ${CMAKE_SOURCE_DIR}/plugin_sources.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines)
  set(listed)
  set(gateway)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    separate_arguments(fields UNIX_COMMAND "${line}")
    if(NOT fields)
      continue()
    endif()
    list(POP_FRONT fields source)
    list(APPEND listed ${source})
    if(source MATCHES "^gateway/")
      if(fields)
        # Source properties hold only for the targets of the folder that
        # sets them, and the gateway's targets are made in other folders.
        message(FATAL_ERROR "plugin_sources.txt: flags for the gateway's sources are not supported: ${line}")
      endif()
      list(APPEND gateway ${CMAKE_SOURCE_DIR}/${source})
    else()
      target_sources(tovrinalcore PRIVATE ${source})
      if(fields)
        set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${fields}")
      endif()
    endif()
  endforeach()
  set(TOVRINAL_GATEWAY_SOURCES ${gateway} PARENT_SCOPE)

  file(GLOB_RECURSE present CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
    common/*.cpp pyramid/*.cpp detector/*.cpp merge/*.cpp gateway/*.cpp)
  list(REMOVE_ITEM present ${listed})
  if(present)
    message(FATAL_ERROR "plugin_sources.txt does not list these sources: ${present}")
  endif()
endfunction()
