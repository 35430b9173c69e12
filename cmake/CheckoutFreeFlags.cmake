# No compile definition names the checkout: a compiler cache serves an object to another clone only if
# its command line is the same there, and paths of the tree belong in brellix_test_files(). Run as a
# test: cmake -DCOMMANDS=<compile_commands.json> -DSOURCE_DIR=... -P lists each definition that does.
cmake_minimum_required(VERSION 3.25)
file(READ ${COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(wrong "")
foreach(k RANGE ${last})
  string(JSON command GET "${commands}" ${k} command)
  string(JSON source GET "${commands}" ${k} file)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  foreach(argument IN LISTS arguments)
    string(FIND "${argument}" "${SOURCE_DIR}" at)
    if(argument MATCHES "^-D" AND at GREATER -1)
      string(APPEND wrong "\n  ${source}: ${argument}")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "These compile definitions name the checkout; give a test its files through "
                      "brellix_test_files() instead:${wrong}")
endif()
