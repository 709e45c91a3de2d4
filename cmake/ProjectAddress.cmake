# The project's page (releases, issue tracker, sources) and its maintainers'
# mail, as README.md's "Getting it" names them, in its two lines
#   - Project page: <https://...>
#   - Maintainers: Name <mail>
# so that the maintainers fill them in there alone. MORVANE_PROJECT_PAGE and
# MORVANE_MAINTAINER; the build folder's file "version" carries them to the
# scripts that make the packages.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../README.md" morvane_page_line REGEX "^- Project page: <[^>]+>")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../README.md" morvane_maintainer_line REGEX "^- Maintainers: [^<]+ <[^>]+>")
list(LENGTH morvane_page_line morvane_page_count)
list(LENGTH morvane_maintainer_line morvane_maintainer_count)
if(NOT morvane_page_count EQUAL 1 OR NOT morvane_maintainer_count EQUAL 1)
  message(FATAL_ERROR "README.md must name the project page and the maintainers once each, as"
    " '- Project page: <https://...>' and '- Maintainers: Name <mail>'")
endif()
string(REGEX REPLACE "^- Project page: <([^>]+)>.*" "\\1" MORVANE_PROJECT_PAGE "${morvane_page_line}")
string(REGEX REPLACE "^- Maintainers: ([^<]+ <[^>]+>).*" "\\1" MORVANE_MAINTAINER "${morvane_maintainer_line}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/../README.md")
