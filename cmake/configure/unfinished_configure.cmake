# A configure that fails half-way leaves in the cache what it had detected so
# far (a native ar in a cross tree, empty release flags); a later configure
# would take that over and build other bytes without a word. So each
# configure notes the cache entries it starts with, and the note goes when
# it finishes. A configure that finds the note of one that did not finish
# drops every entry that one added, and its compiler detection, and starts
# from what was given. Included before project(), so before any detection.
#
# What this configure was given on its command line is kept: CMakeCache.txt
# is only written at the end of a configure, so on disk it still holds the
# entries as the unfinished one left them, and an entry that is not there, or
# there with another value, was given now. (An entry given now with exactly
# the value the unfinished configure had detected is dropped and detected
# again.)
set(unfinished_note ${CMAKE_BINARY_DIR}/CMakeFiles/unfinished-configure.txt)
get_cmake_property(cache_entries CACHE_VARIABLES)

function(given_on_this_command_line entry result)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/CMakeCache.txt)
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" pattern "${entry}")
  file(STRINGS ${CMAKE_BINARY_DIR}/CMakeCache.txt line REGEX "^${pattern}:[A-Z]+=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^[^=]*=" "" left "${line}")
  if(line STREQUAL "" OR NOT left STREQUAL "$CACHE{${entry}}")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(EXISTS ${unfinished_note})
  file(STRINGS ${unfinished_note} entries_given)
  foreach(entry IN LISTS cache_entries)
    if(NOT entry IN_LIST entries_given)
      given_on_this_command_line(${entry} given)
      if(NOT given)
        unset(${entry} CACHE)
      endif()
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
