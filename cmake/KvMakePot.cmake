# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the message template of the program: every text of the C++ sources
# marked for translation and every label of the XRC documents (extracted by
# wxrc -g). Run in script mode:
#   cmake -DSOURCE_DIR=<tree> -DOUTPUT=<file.pot> [-DWXRC=<wxrc>] [-DXGETTEXT=<xgettext>]
#         -P cmake/KvMakePot.cmake
# The same step makes the CMake target kv_pot and the check of the catalogue.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "KvMakePot: SOURCE_DIR and OUTPUT are needed")
endif()
if(NOT WXRC)
  find_program(WXRC NAMES wxrc wxrc-3.2 REQUIRED)
endif()
if(NOT XGETTEXT)
  find_program(XGETTEXT xgettext REQUIRED)
endif()

# The program's own code; tests and benchmarks show nothing to the user.
set(folders base eval solver platform diagram document typeset helppages editor resources
    app/services embed diagramview dialogs view app)
set(sources)
foreach(folder IN LISTS folders)
  file(GLOB found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
list(REMOVE_DUPLICATES sources)

get_filename_component(work ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${work})
# wxrc writes the labels as _("...") lines with #line marks naming the XRC
# file, so the template points at the resource.
# Every XRC document of resources/res, so that a new one cannot be left out.
set(xrc_strings ${work}/xrc_strings.cpp)
file(GLOB xrc_documents RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/resources/res/*.xrc)
list(SORT xrc_documents)
execute_process(
  COMMAND ${WXRC} -g -o ${xrc_strings} ${xrc_documents}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "KvMakePot: wxrc -g failed (${rc})")
endif()
file(RELATIVE_PATH xrc_relative ${SOURCE_DIR} ${xrc_strings})

set(list_file ${work}/pot_sources.txt)
string(REPLACE ";" "\n" lines "${sources}")
file(WRITE ${list_file} "${lines}\n")

execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS:
          --keyword=_ --keyword=wxTRANSLATE --keyword=wxGetTranslation:1
          --keyword=wxPLURAL:1,2 --keyword=wxGETTEXT_IN_CONTEXT:1c,2
          --package-name=Kalvora
          --sort-by-file --force-po -o ${OUTPUT} --files-from=${list_file} ${xrc_strings}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "KvMakePot: xgettext failed (${rc})")
endif()
