# Fails when a source file includes a header of a layer above its own, when a file of a pure
# layer includes a Qt header, or when a file of a layer outside engine/ includes one of the
# steps behind the engine's front door (engine/match_commands.h), which only tests and
# benchmarks reach. The tests keep the layer rule: a file of tests/<layer>/ is of that layer,
# the whole-program tests (tests/e2e, tests/install) are of the top one, and a shared helper of
# tests/support/ counts as the highest layer it reaches, so that a test including it reaches
# that layer too. Run with -DSOURCE_DIR=<project root>.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ZorukaLayers.cmake)
list(LENGTH ZORUKA_LAYERS layer_count)
math(EXPR top_rank "${layer_count} - 1")
list(FIND ZORUKA_LAYERS art first_qt_rank)
set(engine_steps match.h match_clock.h stalemate.h computer_player.h)

# The project includes of a file ("layer/name.h" and "tests/folder/name.h") and whether it
# includes a Qt header.
function(zoruka_read_includes source includes_var qt_var)
  file(STRINGS ${source} lines REGEX "^#include [\"<]")
  set(includes "")
  set(qt FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include \"([a-z_]+/[^\"]+)\"")
      list(APPEND includes ${CMAKE_MATCH_1})
    elseif(line MATCHES "^#include <Q")
      set(qt TRUE)
    endif()
  endforeach()
  set(${includes_var} ${includes} PARENT_SCOPE)
  set(${qt_var} ${qt} PARENT_SCOPE)
endfunction()

# The layer an included file makes its includer reach: its own folder's, or for a helper of
# tests/support the highest one the helper reaches (through Qt, the first Qt layer). -1 for
# none.
function(zoruka_reached_rank include rank_var)
  if(include MATCHES "^tests/support/")
    zoruka_read_includes(${SOURCE_DIR}/${include} helper_includes helper_qt)
    set(rank -1)
    if(helper_qt)
      set(rank ${first_qt_rank})
    endif()
    foreach(helper_include IN LISTS helper_includes)
      zoruka_reached_rank(${helper_include} reached)
      if(reached GREATER rank)
        set(rank ${reached})
      endif()
    endforeach()
  elseif(include MATCHES "^tests/([a-z_]+)/")
    list(FIND ZORUKA_LAYERS ${CMAKE_MATCH_1} rank)
  elseif(include MATCHES "^([a-z_]+)/")
    list(FIND ZORUKA_LAYERS ${CMAKE_MATCH_1} rank)
  endif()
  set(${rank_var} ${rank} PARENT_SCOPE)
endfunction()

# check_folder(FOLDER LAYER RANK): every file of FOLDER against the rule of LAYER at RANK.
set(faults "")
function(zoruka_check_folder folder layer own_rank)
  set(behind_the_door_allowed FALSE)
  if(layer STREQUAL "engine" OR folder MATCHES "^tests/")
    set(behind_the_door_allowed TRUE)
  endif()
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    zoruka_read_includes(${source} includes qt)
    if(qt AND layer IN_LIST ZORUKA_PURE_LAYERS)
      list(APPEND faults "${source}: includes a Qt header (${layer}/ is plain C++)")
    endif()
    foreach(include IN LISTS includes)
      if(NOT behind_the_door_allowed AND include MATCHES "^engine/([a-z_]+\\.h)$"
         AND CMAKE_MATCH_1 IN_LIST engine_steps)
        list(APPEND faults "${source}: ${include} (the engine is entered through match_commands.h)")
      endif()
      zoruka_reached_rank(${include} rank)
      if(rank GREATER own_rank)
        list(GET ZORUKA_LAYERS ${rank} reached)
        if(include MATCHES "^tests/support/" AND layer IN_LIST ZORUKA_PURE_LAYERS AND
           rank GREATER_EQUAL first_qt_rank)
          list(APPEND faults "${source}: ${include} reaches Qt (${layer}/ is plain C++)")
        else()
          list(APPEND faults "${source}: ${include} (${reached}/ lies above ${layer}/)")
        endif()
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS ZORUKA_LAYERS)
  list(FIND ZORUKA_LAYERS ${layer} own_rank)
  zoruka_check_folder(${layer} ${layer} ${own_rank})
  zoruka_check_folder(tests/${layer} ${layer} ${own_rank})
endforeach()
list(GET ZORUKA_LAYERS ${top_rank} top_layer)
foreach(whole_program_tests e2e install)
  zoruka_check_folder(tests/${whole_program_tests} ${top_layer} ${top_rank})
endforeach()

if(faults)
  list(JOIN faults "\n" message)
  message(FATAL_ERROR "Includes that break the layers:\n${message}")
endif()
