# The theme's faces, embedded as Qt resources under :/tovra/fonts/. They are
# made by scripts/install-deps.sh (from npm packages, not Debian's), which
# lists them in fonts.txt; the build refuses to go on without them.
set(TOVRA_FONT_DIR ${PROJECT_SOURCE_DIR}/.cache/fonts/ttf CACHE PATH
  "Folder of the theme's TrueType faces and their fonts.txt list")
if(NOT EXISTS ${TOVRA_FONT_DIR}/fonts.txt)
  message(FATAL_ERROR "The theme's fonts are missing from ${TOVRA_FONT_DIR}: "
    "run scripts/install-deps.sh first (it makes them from the Outfit and Geist npm packages).")
endif()
file(STRINGS ${TOVRA_FONT_DIR}/fonts.txt TOVRA_FONT_FILES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TOVRA_FONT_DIR}/fonts.txt)
set(entries "")
foreach(name ${TOVRA_FONT_FILES})
  if(NOT EXISTS ${TOVRA_FONT_DIR}/${name})
    message(FATAL_ERROR "The font ${name} listed in ${TOVRA_FONT_DIR}/fonts.txt is missing: "
      "delete that folder and run scripts/install-deps.sh again.")
  endif()
  string(APPEND entries "    <file alias=\"${name}\">${TOVRA_FONT_DIR}/${name}</file>\n")
endforeach()
set(qrc ${PROJECT_BINARY_DIR}/app/ui/fonts/tovra_fonts.qrc)
file(CONFIGURE OUTPUT ${qrc} CONTENT
  "<RCC>\n  <qresource prefix=\"/tovra/fonts\">\n${entries}  </qresource>\n</RCC>\n")
target_sources(app_ui PRIVATE ${qrc})
