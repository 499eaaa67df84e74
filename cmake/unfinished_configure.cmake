# A configure that fails half-way leaves in the cache what it had detected so
# far (a native ar in a cross tree, empty release flags); a later configure
# would take that over and build other bytes without a word. So each
# configure notes the cache entries it starts with, and the note goes when
# it finishes. A configure that finds the note of one that did not finish
# drops every entry that one added, and its compiler detection, and starts
# from what was given. Included before project(), so before any detection.
set(unfinished_note ${CMAKE_BINARY_DIR}/CMakeFiles/unfinished-configure.txt)
get_cmake_property(cache_entries CACHE_VARIABLES)
if(EXISTS ${unfinished_note})
  file(STRINGS ${unfinished_note} entries_given)
  foreach(entry IN LISTS cache_entries)
    get_property(help CACHE ${entry} PROPERTY HELPSTRING)
    if(NOT entry IN_LIST entries_given AND NOT help STREQUAL "No help, variable specified on the command line.")
      unset(${entry} CACHE)
    endif()
  endforeach()
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/CMakeFiles/${CMAKE_VERSION})
  message(STATUS "The last configure of this tree did not finish; what it had detected is dropped")
  get_cmake_property(cache_entries CACHE_VARIABLES)
endif()
list(JOIN cache_entries "\n" note)
file(WRITE ${unfinished_note} "${note}\n")

function(note_configure_finished)
  file(REMOVE ${unfinished_note})
endfunction()
