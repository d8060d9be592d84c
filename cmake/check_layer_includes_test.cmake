# Runs the include check (check_layer_includes.cmake) on small trees of one or two files each
# and fails when it lets a slip through or blames a file that keeps the rule. Run with
# -DWORK_DIR=<a scratch folder>.
cmake_minimum_required(VERSION 3.25)

# case(NAME FAILS FILE INCLUDE [FILE INCLUDE]...): each FILE includes its INCLUDE (a helper of
# tests/support, or another part of the engine, when a second file is given). FAILS tells
# whether the check must fail.
set(mistakes "")
function(check_case name fails)
  set(tree ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  set(files_and_includes ${ARGN})
  while(files_and_includes)
    list(POP_FRONT files_and_includes file include)
    file(APPEND ${tree}/${file} "#include ${include}\n")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}
                          -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE_RECURSE ${tree})
  if(fails AND result EQUAL 0)
    list(APPEND mistakes "${name}: the check let it pass")
  elseif(NOT fails AND NOT result EQUAL 0)
    list(APPEND mistakes "${name}: the check failed it")
  endif()
  set(mistakes ${mistakes} PARENT_SCOPE)
endfunction()

check_case(layer_above TRUE window/view.cpp "\"dialogs/options_dialog.h\"")
check_case(qt_in_plain_layer TRUE engine/match.cpp "<QString>")
check_case(layer_below FALSE dialogs/options_dialog.cpp "\"window/board_window.h\"")
check_case(window_test_reaches_app TRUE tests/window/board_test.cpp "\"app/game_session.h\"")
check_case(plain_test_includes_qt TRUE tests/settings/load_test.cpp "<QFile>")
check_case(plain_test_reaches_window_through_a_helper TRUE
  tests/settings/load_test.cpp "\"tests/support/window_fakes.h\""
  tests/support/window_fakes.h "\"window/board_window.h\"")
check_case(plain_test_reaches_qt_through_a_helper TRUE
  tests/engine/match_test.cpp "\"tests/support/text.h\""
  tests/support/text.h "<QString>")
check_case(window_test_with_a_window_helper FALSE
  tests/window/board_test.cpp "\"tests/support/window_fakes.h\""
  tests/support/window_fakes.h "\"window/board_window.h\"")
check_case(test_of_the_layer_below FALSE tests/app/captions_test.cpp "\"dialogs/options_dialog.h\"")
check_case(whole_program_test FALSE tests/e2e/harness.cpp "\"app/game_session.h\"")
check_case(window_behind_the_front_door TRUE window/board_window.cpp "\"engine/match.h\"")
check_case(window_through_the_front_door FALSE window/board_window.cpp
  "\"engine/match_commands.h\"")
check_case(test_behind_the_front_door FALSE tests/window/board_test.cpp "\"engine/match.h\"")
check_case(step_includes_the_door TRUE engine/match_clock.h "\"engine/match_commands.h\"")
check_case(step_source_includes_the_door TRUE engine/stalemate.cpp "\"engine/match_commands.h\"")
check_case(door_includes_its_steps FALSE
  engine/match_commands.cpp "\"engine/match_clock.h\""
  engine/match_commands.cpp "\"engine/stalemate.h\""
  engine/stalemate.cpp "\"engine/match_clock.h\"")
check_case(steps_include_each_other TRUE
  engine/stalemate.cpp "\"engine/match_clock.h\""
  engine/match_clock.cpp "\"engine/stalemate.h\"")
check_case(steps_go_round_through_a_third TRUE
  engine/match.cpp "\"engine/match_clock.h\""
  engine/match_clock.cpp "\"engine/computer_player.h\""
  engine/computer_player.h "\"engine/match.h\"")
check_case(door_and_a_part_above_it_include_each_other TRUE
  engine/headless_match.cpp "\"engine/match_commands.h\""
  engine/match_commands.cpp "\"engine/headless_match.h\"")

if(mistakes)
  list(JOIN mistakes "\n" message)
  message(FATAL_ERROR "The include check judges wrongly:\n${message}")
endif()
