# The Word report written by korvanta-cli names the program in its header with
# the same title and version as `korvanta-cli --version`.
# cmake -DCLI=<korvanta-cli> -DDIR=<scratch dir> -P cli_docx_title.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/parts")
execute_process(COMMAND "${CLI}" --version OUTPUT_VARIABLE title RESULT_VARIABLE rc)
string(STRIP "${title}" title)
if(NOT rc EQUAL 0 OR NOT title MATCHES "^Korvanta Analyzer [0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "--version: ${rc} '${title}'")
endif()
execute_process(COMMAND "${CLI}" --type 1 --docx "${DIR}/r.docx" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--docx failed: ${rc}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${DIR}/r.docx" WORKING_DIRECTORY "${DIR}/parts"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the .docx does not unpack: ${rc}")
endif()
file(READ "${DIR}/parts/word/header1.xml" header)
string(FIND "${header}" ">Novi projekt  |  Analiza opterećenja  |  ${title}</w:t>" at)
if(at LESS 0)
  message(FATAL_ERROR "the header does not end with '${title}':\n${header}")
endif()
