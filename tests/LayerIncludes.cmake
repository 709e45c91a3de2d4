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

# The layer an include names, or nothing: every form the compiler takes,
# spaces before and after the '#', quotes or angle brackets, and a path
# relative to the including file (resolved against its folder, so
# "../search/Score.h" from core/ is search/Score.h). Any other path counts
# from the source root (or from tests/, for a test), whose first folder names
# the layer, or the second after "tests/"; a bare file name is the including
# file's own folder.
function(layer_of file header out)
  if(header MATCHES "^\\.\\.?/")
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(resolved ${dir}/${header} ABSOLUTE)
    file(RELATIVE_PATH header ${SOURCE_DIR} ${resolved})
  endif()
  set(target "")
  if(header MATCHES "^(tests/)?([a-z0-9]+)/")
    set(target ${CMAKE_MATCH_2})
  endif()
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# The includes of the files in `folder` and its subfolders that name a layer
# above `level`.
function(check_folder folder level)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*).*" "\\1" header "${line}")
      layer_of(${file} "${header}" target)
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
