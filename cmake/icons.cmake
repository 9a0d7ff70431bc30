# The program's icon, drawn from packaging/icon/vantorel.svg at build time:
# PNGs of each size (the window icon, Linux's hicolor theme) with
# rsvg-convert, and from them the multi-size .ico of the Windows programs
# with icotool (the 256-pixel one kept as PNG, as Windows Vista and later
# read it). Both come from Debian (librsvg2-bin, icoutils).
#   VANTOREL_ICON_SIZES  the sizes drawn
#   VANTOREL_ICON_DIR    where vantorel-<size>.png and vantorel.ico go
#   vantorel_icons       the target that makes them

set(VANTOREL_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icon/vantorel.svg)
set(VANTOREL_ICON_SIZES 16 24 32 48 64 128 256)
set(VANTOREL_ICON_DIR ${PROJECT_BINARY_DIR}/icons)

find_program(RSVG_CONVERT rsvg-convert REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(ICOTOOL icotool REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(icon_pngs)
set(icon_draw_commands)
foreach(size ${VANTOREL_ICON_SIZES})
  set(png ${VANTOREL_ICON_DIR}/vantorel-${size}.png)
  list(APPEND icon_pngs ${png})
  list(APPEND icon_draw_commands
       COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VANTOREL_ICON_SVG})
endforeach()
set(icon_bitmap_pngs ${icon_pngs})
list(FILTER icon_bitmap_pngs EXCLUDE REGEX "-256\\.png$")
set(VANTOREL_ICON_ICO ${VANTOREL_ICON_DIR}/vantorel.ico)
add_custom_command(
  OUTPUT ${icon_pngs} ${VANTOREL_ICON_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTOREL_ICON_DIR}
  ${icon_draw_commands}
  COMMAND ${ICOTOOL} -c -o ${VANTOREL_ICON_ICO} ${icon_bitmap_pngs}
          --raw=${VANTOREL_ICON_DIR}/vantorel-256.png
  DEPENDS ${VANTOREL_ICON_SVG}
  COMMENT "Drawing the icon at 16 to 256 pixels"
  VERBATIM)
add_custom_target(vantorel_icons DEPENDS ${icon_pngs} ${VANTOREL_ICON_ICO})
set(VANTOREL_ICON_PNGS ${icon_pngs})
