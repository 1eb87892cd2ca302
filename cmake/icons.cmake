# The program's icon, drawn once as platform/icons/calendar-tevorin.svg and rendered at
# build time into PNG pictures of the sizes each platform needs.
find_program(TEVORIN_RSVG_CONVERT rsvg-convert REQUIRED)
set(TEVORIN_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/../platform/icons/calendar-tevorin.svg)

# tevorin_icon_pngs(TARGET DIR SIZES...) makes the target that renders
# DIR/calendar-tevorin-<size>.png for each size, built with ALL; the pictures' paths are in
# the target's property TEVORIN_ICON_PNGS, in the order of SIZES.
function(tevorin_icon_pngs target dir)
  set(pngs)
  foreach(size IN LISTS ARGN)
    set(png ${dir}/calendar-tevorin-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TEVORIN_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${TEVORIN_ICON_SVG}
      DEPENDS ${TEVORIN_ICON_SVG}
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${pngs})
  set_target_properties(${target} PROPERTIES TEVORIN_ICON_PNGS "${pngs}")
endfunction()
