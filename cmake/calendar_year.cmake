# Writes the header that hands TEVORIN_CALENDAR_YEAR to the code, into the folder named by
# TEVORIN_GENERATED_DIR; the targets that use the year add that folder to their includes.
set(TEVORIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../calendar/calendar_year.h.in
  ${TEVORIN_GENERATED_DIR}/calendar/calendar_year.h @ONLY)
