# Build helpers shared by every folder: compiler cache, precompiled Qt headers, test and benchmark targets.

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

# The precompiled Qt header that every project target reuses. It is built once, position-independent and with the
# same flags as every target, so that the one copy is valid for libraries, programs and tests alike.
function(qm_define_pch)
  add_library(qm_pch OBJECT "${PROJECT_SOURCE_DIR}/cmake/qm_pch.cpp")
  target_link_libraries(qm_pch PRIVATE Qt6::Core)
  target_compile_options(qm_pch PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(qm_pch PRIVATE "${PROJECT_SOURCE_DIR}/cmake/qm_pch.h")
endfunction()

# Common compile settings for a project target: warnings and the shared precompiled Qt header.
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
    # One precompiled header for the whole tree: a copy per target costs over 100 MB of disk each.
    target_precompile_headers(${target} REUSE_FROM qm_pch)
  endif()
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
