cmake_minimum_required(VERSION 3.18...3.25)
# Fails when a source file includes a header of a layer above its own, in
# the engine's folders and in their tests' folders:
#   base <- core <- eval <- search <- agent <- uci
# The libraries catch calls upwards at link time; this catches the headers.
# The tests' shared folders sit at the layer of what they link: common (the
# start-up tables and test boards), slow (the perft suite) and tools (the
# line checker) at core, e2e (the whole engine) at uci. An include names its layer by its first folder,
# or by the second after "tests/".
set(layers base core eval search agent uci)
set(level 0)
foreach(name ${layers})
  set(level_${name} ${level})
  math(EXPR level "${level} + 1")
endforeach()
set(level_common ${level_core})
set(level_slow ${level_core})
set(level_tools ${level_core})
set(level_e2e ${level_uci})
set(failures "")

# The includes of the files in `folder` that name a layer above `level`.
function(check_folder folder level)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z0-9]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"(tests/)?([a-z0-9]+)/.*" "\\2" target "${line}")
      if(DEFINED level_${target} AND level_${target} GREATER level)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND failures "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
  check_folder(${layer} ${level_${layer}})
endforeach()
foreach(folder ${layers} common slow tools e2e)
  check_folder(tests/${folder} ${level_${folder}})
endforeach()
if(failures)
  message(FATAL_ERROR "includes of a higher layer:\n${failures}")
endif()
