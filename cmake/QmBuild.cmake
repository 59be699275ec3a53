# Build helpers shared by every folder: compiler cache, optimisation level, precompiled Qt headers, moc only where
# needed, test and benchmark targets.

find_program(QM_CCACHE ccache)
if(QM_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}/.. CCACHE_NOHASHDIR=1 ${QM_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

# Adds each listed folder that has a CMakeLists.txt.
macro(qm_add_subdirectories)
  foreach(_qm_dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_qm_dir}/CMakeLists.txt")
      add_subdirectory(${_qm_dir})
    endif()
  endforeach()
endmacro()

# Adds every direct sub-folder that has a CMakeLists.txt, in name order.
macro(qm_add_all_subdirectories)
  file(GLOB _qm_children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _qm_children)
  foreach(_qm_child ${_qm_children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_qm_child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_qm_child}/CMakeLists.txt")
      add_subdirectory(${_qm_child})
    endif()
  endforeach()
endmacro()

# QM_SANITIZE=ON (scripts/build.sh and scripts/test.sh with QM_SANITIZE=1, in build-asan) instruments every
# target with AddressSanitizer and UBSan, float-to-integer overflow included (GCC leaves it out of "undefined").
# Frame pointers and line tables keep each report's stack readable.
option(QM_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Release builds optimise with -O2: -O3 costs about a fifth more compiler time, which the program never gives back.
foreach(_qm_lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${_qm_lang}_FLAGS_RELEASE "${CMAKE_${_qm_lang}_FLAGS_RELEASE}")
endforeach()

# The precompiled headers that every project target reuses: qm_pch (Qt Core and the standard library) and
# qm_pch_widgets (the same and the widget headers most forms include). Each is built once, position-independent
# and with the same flags as every target, so that one copy is valid for libraries, programs and tests alike.
# Which one a target takes, and whether it needs moc at all, is settled once every folder has been read
# (qm_finish_targets), so a target's links and sources may come before or after qm_target_defaults.
function(qm_define_pch)
  # Built only for the targets that reuse them.
  add_library(qm_pch OBJECT EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/cmake/qm_pch.cpp")
  target_link_libraries(qm_pch PRIVATE Qt6::Core)
  target_compile_options(qm_pch PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(qm_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/qm_pch.h")
  add_library(qm_pch_widgets OBJECT EXCLUDE_FROM_ALL "${PROJECT_SOURCE_DIR}/cmake/qm_pch_widgets.cpp")
  target_link_libraries(qm_pch_widgets PRIVATE Qt6::Widgets)
  target_compile_options(qm_pch_widgets PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(qm_pch_widgets PRIVATE "${PROJECT_SOURCE_DIR}/cmake/qm_pch_widgets.h")
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL qm_finish_targets)
endfunction()

# Common compile settings for a project target: warnings and a shared precompiled header (chosen at the end).
function(qm_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  get_target_property(_type ${target} TYPE)
  # Folders add sources by globbing. When a target's source list changes, its moc step must run again; the
  # generator does not notice new headers on its own, so drop the step's time stamp.
  get_target_property(_sources ${target} SOURCES)
  if(_sources)
    set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.list")
    set(_old "")
    if(EXISTS "${_list}")
      file(READ "${_list}" _old)
    endif()
    if(NOT _old STREQUAL "${_sources}")
      file(WRITE "${_list}" "${_sources}")
      file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
  endif()
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY QM_DEFAULT_TARGETS ${target})
  endif()
endfunction()

# True in `out` when `target` links Qt Widgets, directly or through the libraries it links.
function(qm_links_widgets target out)
  set(_seen "")
  set(_todo ${target})
  set(_found FALSE)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t STREQUAL "Qt6::Widgets" OR _t STREQUAL "Qt::Widgets")
      set(_found TRUE)
      break()
    endif()
    if(NOT TARGET ${_t})
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    set(_links "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_direct ${_t} LINK_LIBRARIES)
      if(_direct)
        list(APPEND _links ${_direct})
      endif()
    endif()
    get_target_property(_interface ${_t} INTERFACE_LINK_LIBRARIES)
    if(_interface)
      list(APPEND _links ${_interface})
    endif()
    foreach(_l IN LISTS _links)
      # $<LINK_ONLY:x> and the like name their target inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" _l "${_l}")
      if(NOT _l MATCHES "[$<>]")
        list(APPEND _todo ${_l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# True in `out` when a source of `target` (or the header beside a source file) declares something moc must
# see, or includes moc output. A source that does not exist yet (generated) counts as needing moc.
function(qm_needs_moc target out)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_files "")
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_dir}/${_s}")
    endif()
    if(NOT EXISTS "${_s}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    list(APPEND _files "${_s}")
    if(_s MATCHES "\\.(cpp|cc|cxx)$")
      string(REGEX REPLACE "\\.[a-z]+$" "" _base "${_s}")
      foreach(_h "${_base}.h" "${_base}.hpp" "${_base}_p.h")
        if(EXISTS "${_h}")
          list(APPEND _files "${_h}")
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(_f IN LISTS _files)
    file(STRINGS "${_f}" _hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|[.]moc[\">]|moc_" LIMIT_COUNT 1)
    if(_hit)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Runs once every folder has been read: each target given qm_target_defaults reuses the widget header when it
# links Qt Widgets (the core one otherwise), and a target without anything for moc runs no moc step (its empty
# moc file would still pay for loading the precompiled header).
function(qm_finish_targets)
  get_property(_targets GLOBAL PROPERTY QM_DEFAULT_TARGETS)
  list(REMOVE_DUPLICATES _targets)
  foreach(_t IN LISTS _targets)
    qm_links_widgets(${_t} _widgets)
    if(_widgets)
      target_precompile_headers(${_t} REUSE_FROM qm_pch_widgets)
    else()
      target_precompile_headers(${_t} REUSE_FROM qm_pch)
    endif()
    qm_needs_moc(${_t} _moc)
    if(NOT _moc)
      set_target_properties(${_t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
endfunction()

# qm_add_gtest(NAME <test executable> SOURCES ... LIBS ...)
# One GoogleTest executable per component folder; every test case becomes a CTest test with a timeout, run
# offscreen so that widget tests need no display.
function(qm_add_gtest)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin"
    INSTALL_RPATH "${QM_STAGE_DIR};${QM_PLUGIN_DIR}")
  target_link_libraries(${ARG_NAME} PRIVATE qmtestsupport ${ARG_LIBS} GTest::gtest GTest::gmock)
  qm_target_defaults(${ARG_NAME})
  include(GoogleTest)
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QM_UNATTENDED=1")
endfunction()

# qm_add_benchmark(NAME <benchmark> SOURCES ... LIBS ...)
function(qm_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench/bin"
    INSTALL_RPATH "${QM_STAGE_DIR};${QM_PLUGIN_DIR}")
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  qm_target_defaults(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY QM_BENCHMARKS ${ARG_NAME})
endfunction()

# qm_add_plugin(NAME <deliverable> SOURCES ... LIBS ...)
# A report or document plug-in: a Qt plugin (MODULE) named as the deliverable ("VellRptToDo.so"), written into
# the program folder's plug-in folder (QM_PLUGIN_DIR) and built with the staged program folder. It links the
# report frame. Its root object's Q_PLUGIN_METADATA names a JSON file beside its sources that lists its class
# identifiers ({"ClassIds": [...]}); the program reads them before it loads a plug-in. Every plug-in is
# listed in the global property QM_PLUGINS, so the plug-in tests and benchmarks can depend on them all.
function(qm_add_plugin)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${ARG_NAME} MODULE ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${QM_PLUGIN_DIR}")
  target_link_libraries(${ARG_NAME} PRIVATE qm_reportframe ${ARG_LIBS})
  qm_target_defaults(${ARG_NAME})
  if(TARGET qm_program_folder)
    add_dependencies(qm_program_folder ${ARG_NAME})
  endif()
  set_property(GLOBAL APPEND PROPERTY QM_PLUGINS ${ARG_NAME})
endfunction()
