# Checks TEVORIN_CALENDAR_YEAR (a year 1901..2099, or "any" for the perpetual calendar) and
# writes the header that hands it to the code, into the folder named by
# TEVORIN_GENERATED_DIR; the targets that use the year add that folder to their includes.
# Sets TEVORIN_PERPETUAL and TEVORIN_FIRST_YEAR / TEVORIN_LAST_YEAR, the years the build covers.
if(TEVORIN_CALENDAR_YEAR STREQUAL "any")
  set(TEVORIN_PERPETUAL ON)
  set(TEVORIN_FIRST_YEAR 1901)
  set(TEVORIN_LAST_YEAR 2099)
  set(TEVORIN_ONE_YEAR 0)
elseif(TEVORIN_CALENDAR_YEAR MATCHES "^[1-9][0-9]*$" AND NOT TEVORIN_CALENDAR_YEAR LESS 1901
       AND NOT TEVORIN_CALENDAR_YEAR GREATER 2099)
  set(TEVORIN_PERPETUAL OFF)
  set(TEVORIN_FIRST_YEAR ${TEVORIN_CALENDAR_YEAR})
  set(TEVORIN_LAST_YEAR ${TEVORIN_CALENDAR_YEAR})
  set(TEVORIN_ONE_YEAR ${TEVORIN_CALENDAR_YEAR})
else()
  message(FATAL_ERROR "TEVORIN_CALENDAR_YEAR must be a year from 1901 to 2099 or any, not '${TEVORIN_CALENDAR_YEAR}'")
endif()
# The years in words, for the package's description, changelog and manual page.
if(TEVORIN_PERPETUAL)
  set(TEVORIN_PERPETUAL_CXX true)
  set(TEVORIN_YEARS_TEXT "the years ${TEVORIN_FIRST_YEAR} to ${TEVORIN_LAST_YEAR}")
else()
  set(TEVORIN_PERPETUAL_CXX false)
  set(TEVORIN_YEARS_TEXT "the year ${TEVORIN_CALENDAR_YEAR}")
endif()
set(TEVORIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../calendar/calendar_year.h.in
  ${TEVORIN_GENERATED_DIR}/calendar/calendar_year.h @ONLY)
