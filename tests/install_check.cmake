# Installs the build into a scratch prefix and checks that the program, its
# desktop entry, the .kvr file type, the icons, the metainfo, the manual
# page, the schema of the results and the bash completion are in place, and that the file type is registered (when
# update-mime-database is present).
# cmake -DBUILD=<build dir> -DPREFIX=<scratch dir> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/korvanta share/applications/korvanta.desktop share/mime/packages/korvanta.xml
          share/icons/hicolor/256x256/apps/korvanta.png
          share/icons/hicolor/256x256/mimetypes/application-x-korvanta-project.png
          share/metainfo/org.example.korvanta.metainfo.xml share/man/man1/korvanta.1.gz
          share/korvanta/korvanta-results.schema.json share/bash-completion/completions/korvanta-cli)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The window's export module, in the program's own library folder.
file(GLOB_RECURSE module "${PREFIX}/lib*/korvanta-export.so")
if(NOT module)
  message(FATAL_ERROR "not installed: the export module korvanta-export.so")
endif()
file(READ "${PREFIX}/share/applications/korvanta.desktop" entry)
foreach(line "Exec=korvanta %f" "MimeType=application/x-korvanta-project;" "Icon=korvanta")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "korvanta.desktop lacks the line ${line}")
  endif()
endforeach()
find_program(update_mime update-mime-database)
if(update_mime)
  file(READ "${PREFIX}/share/mime/globs2" globs)
  string(FIND "${globs}" "application/x-korvanta-project:*.kvr" at)
  if(at LESS 0 OR NOT EXISTS "${PREFIX}/share/mime/application/x-korvanta-project.xml")
    message(FATAL_ERROR "the .kvr file type is not registered")
  endif()
endif()
message(STATUS "installed in ${PREFIX}")
