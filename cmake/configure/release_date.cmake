# The release date, written once: in the newest entry of docs/changelog.in (its
# trailer line, "-- name  Tue, 22 Dec 2026 12:00:00 +0000"). The manual pages,
# the copyright lines and the packages' fallback date are made from it:
# RELEASE_DATE (2026-12-22), RELEASE_RPM_DATE (Tue Dec 22 2026), RELEASE_YEAR
# and RELEASE_EPOCH (seconds since 1970).
# Calendar arithmetic in CMake, which has no date parser, so that the
# programs build with CMake alone; tests/configure/release_dates.py holds it to
# Python's calendar on dates from 1970 to 2400.
function(release_date_of trailer)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES
     "  ([A-Z][a-z][a-z]), ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) \\+0000$")
    message(FATAL_ERROR "docs/changelog.in: no date in UTC in its first trailer line '${trailer}'")
  endif()
  set(RELEASE_RPM_DATE "${CMAKE_MATCH_1} ${CMAKE_MATCH_3} ${CMAKE_MATCH_2} ${CMAKE_MATCH_4}")
  set(day ${CMAKE_MATCH_2})
  set(RELEASE_YEAR ${CMAKE_MATCH_4})
  list(FIND months ${CMAKE_MATCH_3} month_index)
  math(EXPR month "${month_index} + 1")
  math(EXPR seconds_of_day "${CMAKE_MATCH_5} * 3600 + ${CMAKE_MATCH_6} * 60 + ${CMAKE_MATCH_7}")
  string(REGEX REPLACE "^0" "" day_number ${day})
  math(EXPR month_padded "100 + ${month}")
  string(SUBSTRING ${month_padded} 1 2 month_text)
  set(RELEASE_DATE ${RELEASE_YEAR}-${month_text}-${day})

  # Days since 1970-01-01 of a date in the Gregorian calendar, with March as the
  # first month of the year so that the leap day comes last.
  set(year ${RELEASE_YEAR})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month_from_march "${month} + 9")
  else()
    math(EXPR month_from_march "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day_number} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR RELEASE_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400 + ${seconds_of_day}")

  # The weekday written must be the date's: 1970-01-01 was a Thursday.
  set(weekdays Thu Fri Sat Sun Mon Tue Wed)
  math(EXPR weekday_index "(${RELEASE_EPOCH} / 86400) % 7")
  list(GET weekdays ${weekday_index} weekday)
  if(NOT RELEASE_RPM_DATE MATCHES "^${weekday} ")
    message(FATAL_ERROR "docs/changelog.in: ${RELEASE_DATE} is a ${weekday}, not as its trailer line says")
  endif()
  foreach(name RELEASE_DATE RELEASE_RPM_DATE RELEASE_YEAR RELEASE_EPOCH)
    set(${name} ${${name}} PARENT_SCOPE)
  endforeach()
endfunction()

# Run as a script (the test), the function is all.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/docs/changelog.in trailer REGEX "^ -- " LIMIT_COUNT 1)
# Read here, not configured: a new entry must configure the tree again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/changelog.in)
release_date_of("${trailer}")
