# Art: SVG sources rendered to PNG (appends to content_outputs).
# content/art/<path>.svg becomes Assets/GameMain/<path>.png at the size the SVG gives (one SVG unit is
# one pixel, which is one unit of the 1080-wide canvas). A nine-slice sprite keeps its borders in
# <path>.border.json beside its SVG, copied beside the PNG. Each file is its own command, so editing
# one drawing renders only that picture. Rendered pictures pass through ashgrave-pngpack, which
# stores the large ones in the form that decodes fastest (the loading background is decoded before
# the first frame shows).

find_program(ASHGRAVE_RSVG rsvg-convert REQUIRED)
set(art_source_dir ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(art_output_dir ${ASHGRAVE_CONTENT_DIR}/Assets/GameMain)

file(GLOB_RECURSE art_sources CONFIGURE_DEPENDS ${art_source_dir}/*.svg)
foreach(source IN LISTS art_sources)
  file(RELATIVE_PATH relative ${art_source_dir} ${source})
  string(REGEX REPLACE "\\.svg$" ".png" relative_png ${relative})
  set(png ${art_output_dir}/${relative_png})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    # Rendered beside the target and renamed, so a failed run leaves no partial picture.
    COMMAND ${ASHGRAVE_RSVG} --format=png --output=${png}.svg.tmp ${source}
    COMMAND ashgrave-pngpack ${png}.svg.tmp ${png}.tmp
    COMMAND ${CMAKE_COMMAND} -E rm -f ${png}.svg.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${png}.tmp ${png}
    DEPENDS ${source} ashgrave-pngpack
    COMMENT "Rendering ${relative_png}"
    VERBATIM)
  list(APPEND content_outputs ${png})
endforeach()

file(GLOB_RECURSE art_borders CONFIGURE_DEPENDS ${art_source_dir}/*.border.json)
foreach(source IN LISTS art_borders)
  file(RELATIVE_PATH relative ${art_source_dir} ${source})
  get_filename_component(relative_dir ${relative} DIRECTORY)
  ashgrave_copy_content(${source} ${art_output_dir}/${relative_dir})
endforeach()
