# Fails when a library includes a header of a library on its own layer or
# above, by the table of cmake/Layers.txt.
#   cmake -DTARVO_SOURCE_DIR=DIR [-DTARVO_LAYERS=TABLE] -P cmake/CheckLayers.cmake
# Includes are the quoted ones (#include "folder/File.h"); a quoted path that
# names no file of the tree (a generated header) is left alone, and so are
# system headers.
cmake_minimum_required(VERSION 3.25)

if(NOT TARVO_SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DTARVO_SOURCE_DIR=DIR [-DTARVO_LAYERS=TABLE] -P CheckLayers.cmake")
endif()
if(NOT TARVO_LAYERS)
  set(TARVO_LAYERS ${TARVO_SOURCE_DIR}/cmake/Layers.txt)
endif()

# The table: one "LAYER FOLDER" row a line, comments after '#'.
set(folders "")
file(STRINGS ${TARVO_LAYERS} rows)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "#.*" "" row "${row}")
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  if(NOT row MATCHES "^([0-9]+|-)[ \t]+([A-Za-z0-9_./-]+)$")
    message(FATAL_ERROR "${TARVO_LAYERS}: not a row \"LAYER FOLDER\": ${row}")
  endif()
  set(folder ${CMAKE_MATCH_2})
  if(DEFINED layer_${folder})
    message(FATAL_ERROR "${TARVO_LAYERS}: ${folder} has two rows")
  endif()
  set(layer_${folder} ${CMAKE_MATCH_1})
  list(APPEND folders ${folder})
endforeach()

# The library of a path inside the tree: the longest folder of the table that
# holds it; empty when no row does.
function(library_of path out)
  set(best "")
  string(LENGTH "" bestLength)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER bestLength)
      set(best ${folder})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(problems "")

# Every folder of the tree that holds sources has a row, so that a new library
# cannot escape the check.
# Build trees (a CMakeCache.txt inside) and hidden folders are no sources.
set(sources "")
file(GLOB tops LIST_DIRECTORIES true RELATIVE ${TARVO_SOURCE_DIR} ${TARVO_SOURCE_DIR}/*)
foreach(top IN LISTS tops)
  set(dir ${TARVO_SOURCE_DIR}/${top})
  if(NOT IS_DIRECTORY ${dir} OR top MATCHES "^\\." OR EXISTS ${dir}/CMakeCache.txt
     OR top STREQUAL "build")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${TARVO_SOURCE_DIR}
    ${dir}/*.h ${dir}/*.hpp ${dir}/*.c ${dir}/*.cc ${dir}/*.cpp)
  list(APPEND sources ${found})
endforeach()
foreach(source IN LISTS sources)
  library_of(${source} library)
  if(library STREQUAL "")
    string(REGEX REPLACE "/.*" "" top "${source}")
    if(NOT top STREQUAL source AND NOT top IN_LIST unlisted)
      list(APPEND unlisted ${top})
      list(APPEND problems "${top}/ holds sources (${source}) but has no row in ${TARVO_LAYERS}")
    endif()
    continue()
  endif()
  if(layer_${library} STREQUAL "-")
    continue()
  endif()

  file(STRINGS ${TARVO_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT EXISTS ${TARVO_SOURCE_DIR}/${header})
      continue()  # generated, or beside the file
    endif()
    library_of(${header} target)
    if(target STREQUAL library)
      continue()
    endif()
    if(target STREQUAL "")
      list(APPEND problems "${source} includes ${header}, which no row of ${TARVO_LAYERS} holds")
    elseif(layer_${target} STREQUAL "-")
      list(APPEND problems "${source} includes ${header} of ${target}/, which is not a library")
    elseif(NOT layer_${target} LESS layer_${library})
      list(APPEND problems
        "${source} includes ${header}: ${library}/ (layer ${layer_${library}}) may not include ${target}/ (layer ${layer_${target}})")
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${count} finding(s) against the layers:\n  ${text}")
endif()
list(LENGTH sources checked)
message(STATUS "layers: ${checked} sources, every include points down")
