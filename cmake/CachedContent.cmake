# Runs a content tool only when what it makes from has changed.
#
#   cmake -DKEY=<file> -DINPUTS=<a;b;...> -DDONE=<file> -P CachedContent.cmake -- <command> [args...]
#   cmake -DKEY=<file> -DINPUTS=<a;b;...> -DDONE=<file> -DMADE_BY=<build tree> -P CachedContent.cmake
#
# KEY (kept in Assets/, beside what the tool writes) holds a digest of the
# INPUTS: the tool's own sources and the files it reads. When it matches, the
# outputs are already those of these inputs, whichever build tree made them,
# so a second build tree (the sanitizer builds, a fresh checkout's rebuild)
# does not make them again. Deleting Assets/ deletes the key too. DONE is
# touched either way: it is the build's own record that this step ran. With
# MADE_BY, another tree makes the outputs: a key that does not match fails.
if(NOT KEY OR NOT INPUTS OR NOT DONE)
  message(FATAL_ERROR "CachedContent: KEY, INPUTS and DONE are required")
endif()

set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command AND NOT MADE_BY)
  message(FATAL_ERROR "CachedContent: no command after --")
endif()

set(digests "")
foreach(input ${INPUTS})
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "CachedContent: input ${input} does not exist")
  endif()
  file(SHA256 "${input}" digest)
  get_filename_component(name "${input}" NAME)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
string(SHA256 key "${digests}")

set(stored "")
if(EXISTS "${KEY}")
  file(READ "${KEY}" stored)
  string(STRIP "${stored}" stored)
endif()

if(NOT stored STREQUAL key AND MADE_BY)
  message(FATAL_ERROR "CachedContent: ${KEY} is not made from these sources: build the content in ${MADE_BY} first "
                      "(cmake --build ${MADE_BY} --target content)")
elseif(NOT stored STREQUAL key)
  # A run that fails part-way leaves no key, so the next build runs it again.
  file(REMOVE "${KEY}")
  execute_process(COMMAND ${command} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "CachedContent: ${command} failed (${status})")
  endif()
  file(WRITE "${KEY}" "${key}\n")
else()
  get_filename_component(name "${KEY}" NAME)
  message(STATUS "${name}: already made from these sources")
endif()
file(TOUCH "${DONE}")
