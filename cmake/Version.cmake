# Every spelling of the version, from project()'s numbers and
# MORVANE_VERSION_LABEL (both in CMakeLists.txt):
#   MORVANE_VERSION_TEXT  "0.5 QX"    what "uci" announces ("id name Morvane 0.5 QX")
#   MORVANE_VERSION_FILE  "0.5qx"     in file and package names: lower case,
#                                     no space, and no hyphen, which would
#                                     start a Debian revision and split the
#                                     archive names' fields
#   MORVANE_VERSION_NPM   "0.5.0-qx"  npm's three numbers, the label as the
#                                     pre-release part
# The engine reads them from the generated uci/Version.h, the scripts from
# the build folder's file "version" (lines name=value), which also carries
# the project's page and maintainers (cmake/ProjectAddress.cmake).
if(NOT MORVANE_VERSION_LABEL MATCHES "^[A-Za-z0-9.]*$")
  message(FATAL_ERROR "MORVANE_VERSION_LABEL '${MORVANE_VERSION_LABEL}' has more than letters, digits and dots")
endif()
if(NOT "${PROJECT_VERSION_TWEAK}" STREQUAL "")
  message(FATAL_ERROR "The version has at most three numbers (npm's), not ${PROJECT_VERSION}")
endif()
string(TOLOWER "${MORVANE_VERSION_LABEL}" morvane_label_lower)
if(MORVANE_VERSION_LABEL STREQUAL "")
  set(MORVANE_VERSION_TEXT "${PROJECT_VERSION}")
else()
  set(MORVANE_VERSION_TEXT "${PROJECT_VERSION} ${MORVANE_VERSION_LABEL}")
endif()
set(MORVANE_VERSION_FILE "${PROJECT_VERSION}${morvane_label_lower}")
set(morvane_npm_numbers "${PROJECT_VERSION_MAJOR}")
foreach(part MINOR PATCH)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND morvane_npm_numbers ".0")
  else()
    string(APPEND morvane_npm_numbers ".${PROJECT_VERSION_${part}}")
  endif()
endforeach()
if(MORVANE_VERSION_LABEL STREQUAL "")
  set(MORVANE_VERSION_NPM "${morvane_npm_numbers}")
else()
  set(MORVANE_VERSION_NPM "${morvane_npm_numbers}-${morvane_label_lower}")
endif()

set(MORVANE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/uci/Version.h.in ${MORVANE_GENERATED_DIR}/uci/Version.h @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version CONTENT
"text=${MORVANE_VERSION_TEXT}
file=${MORVANE_VERSION_FILE}
npm=${MORVANE_VERSION_NPM}
page=${MORVANE_PROJECT_PAGE}
maintainer=${MORVANE_MAINTAINER}
")
