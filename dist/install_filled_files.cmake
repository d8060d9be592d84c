# Run by `cmake --install` and by CPack: the files that name the folders of the installed game
# are filled in here, for the prefix the tree is being installed to, which may differ from the
# one it was configured for (cmake --install --prefix, CPack's /usr).
#
# Given by dist/CMakeLists.txt: ZORUKA_DIST_SOURCE_DIR, ZORUKA_DIST_BINARY_DIR,
# ZORUKA_VERSION, GZIP_PROGRAM, and the install folders ZORUKA_INSTALL_GAMESDIR,
# ZORUKA_INSTALL_GAMEDATADIR, ZORUKA_INSTALL_MANDIR and ZORUKA_INSTALL_DATAROOTDIR.

cmake_path(ABSOLUTE_PATH ZORUKA_INSTALL_GAMESDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
  NORMALIZE OUTPUT_VARIABLE ZORUKA_FULL_GAMESDIR)
cmake_path(ABSOLUTE_PATH ZORUKA_INSTALL_GAMEDATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
  NORMALIZE OUTPUT_VARIABLE ZORUKA_FULL_GAMEDATADIR)
set(PROJECT_VERSION "${ZORUKA_VERSION}")

# The launcher finds the program by name where the system's PATH holds it; anywhere else it is
# given the program's full path, quoted as the desktop entry's Exec key wants when it holds a
# reserved character, and its backslashes doubled as in any string of the entry.
if(ZORUKA_FULL_GAMESDIR STREQUAL "/usr/games" OR ZORUKA_FULL_GAMESDIR STREQUAL "/usr/bin")
  set(ZORUKA_DESKTOP_EXEC zoruka)
else()
  set(ZORUKA_DESKTOP_EXEC "${ZORUKA_FULL_GAMESDIR}/zoruka")
  string(REPLACE "%" "%%" ZORUKA_DESKTOP_EXEC "${ZORUKA_DESKTOP_EXEC}")
  if(ZORUKA_DESKTOP_EXEC MATCHES "[ \t\n\"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" ZORUKA_DESKTOP_EXEC "${ZORUKA_DESKTOP_EXEC}")
    set(ZORUKA_DESKTOP_EXEC "\"${ZORUKA_DESKTOP_EXEC}\"")
    string(REPLACE "\\" "\\\\" ZORUKA_DESKTOP_EXEC "${ZORUKA_DESKTOP_EXEC}")
  endif()
endif()

# A folder of this install's own, so that two installs at once (the tests make them) never
# share a half-written file.
string(RANDOM LENGTH 12 stage_name)
set(stage "${ZORUKA_DIST_BINARY_DIR}/install-${stage_name}")
file(MAKE_DIRECTORY "${stage}")
configure_file("${ZORUKA_DIST_SOURCE_DIR}/zoruka.6.in" "${stage}/zoruka.6" @ONLY)
configure_file("${ZORUKA_DIST_SOURCE_DIR}/zoruka.desktop.in" "${stage}/zoruka.desktop" @ONLY)
# Compressed as Debian keeps manual pages; -n leaves the name and time out, so that the same
# sources give the same bytes.
execute_process(COMMAND "${GZIP_PROGRAM}" -9n -c "${stage}/zoruka.6"
  OUTPUT_FILE "${stage}/zoruka.6.gz" RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  file(REMOVE_RECURSE "${stage}")
  message(FATAL_ERROR "gzip could not compress the manual page: ${gzip_result}")
endif()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZORUKA_INSTALL_MANDIR}/man6" TYPE FILE
  FILES "${stage}/zoruka.6.gz")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZORUKA_INSTALL_DATAROOTDIR}/applications"
  TYPE FILE FILES "${stage}/zoruka.desktop")
file(REMOVE_RECURSE "${stage}")
