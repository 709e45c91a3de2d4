cmake_minimum_required(VERSION 3.18...3.25)
# Configures the project afresh in WORK_DIR (nothing is built) and reads the
# compile commands: a Release flag given on the command line reaches the
# engine's sources in place of the default, the checked build's default
# flags reach them when none is given, and the project's warnings stay off
# GoogleTest's own sources.
# -DSOURCE_DIR=<sources> -DWORK_DIR=<empty folder> -DCXX=<compiler>
set(marker MORVANE_USERS_RELEASE_FLAG)
file(REMOVE_RECURSE ${WORK_DIR})

function(configure_and_read type out)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${type} -DMORVANE_TESTS=ON
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Configuring failed:\n${output}")
  endif()
  file(STRINGS ${WORK_DIR}/compile_commands.json commands REGEX "\"command\":")
  set(${out} "${commands}" PARENT_SCOPE)
endfunction()

# The command that compiles a file whose path ends in `name`.
function(command_of commands name out)
  foreach(command IN LISTS commands)
    if(command MATCHES "[/ ]${name} *\"")
      set(${out} "${command}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No compile command for ${name}")
endfunction()

set(failures "")
# expect(<command> MATCHES|LACKS <regex> <what it shows>)
function(expect command how regex text)
  if(how STREQUAL "MATCHES")
    set(wrong "")
    if(NOT command MATCHES "${regex}")
      set(wrong 1)
    endif()
  else()
    set(wrong "")
    if(command MATCHES "${regex}")
      set(wrong 1)
    endif()
  endif()
  if(wrong)
    set(failures "${failures}  ${text}:\n    ${command}\n" PARENT_SCOPE)
  endif()
endfunction()

configure_and_read(Release commands "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -D${marker}")
command_of("${commands}" uci/main.cpp engine)
command_of("${commands}" src/gtest-all.cc gtest)
expect("${engine}" MATCHES " -O2 -D${marker} " "the user's Release flags reach the engine")
expect("${engine}" LACKS " -O3 " "the default -O3 is gone from the engine")
expect("${engine}" MATCHES " -Wno-sign-conversion " "the engine has the project's warnings")
expect("${gtest}" MATCHES " -D${marker} " "the user's Release flags reach GoogleTest")
expect("${gtest}" LACKS " -Wno-sign-conversion " "GoogleTest is built without the project's warnings")

# The same folder as a checked build: its default flags apply.
configure_and_read(Debug commands)
command_of("${commands}" uci/main.cpp engine)
expect("${engine}" MATCHES " -O1 -g -D_GLIBCXX_ASSERTIONS " "the checked build's default flags reach the engine")

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  message(FATAL_ERROR "Build flags:\n${failures}")
endif()
message(STATUS "The build flags are as given")
