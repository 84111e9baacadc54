# md_layer(NAME FOLDER [DEPS...]): a static library of every .cpp in FOLDER.
# A layer without sources yet is an interface library, so the chain of layers
# links the same way before and after its code arrives.
function(md_layer name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# md_test_folder(FOLDER LIBS...): one test program per tests/FOLDER/*_test.cpp, so
# that a module's tests build and run on their own. Every folder links the headless backend
# except tests/qt, whose end-to-end tests link the Qt backend and run offscreen.
function(md_test_folder folder)
  set(_backend md_platform_headless)
  if(folder STREQUAL "qt")
    set(_backend md_platform_qt md_platform_qt_tests)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp)
  foreach(_t ${_tests})
    get_filename_component(_n ${_t} NAME_WE)
    set(_exe ${folder}_${_n})
    add_executable(${_exe} ${_t} ${PROJECT_SOURCE_DIR}/tests/support/test_support.cpp)
    target_link_libraries(${_exe} PRIVATE ${ARGN} ${_backend} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${_exe} PRIVATE
      MD_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      MD_SAMPLE_DATA_DIR="${MD_SAMPLE_DATA_DIR}"
      MD_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(folder STREQUAL "qt")
      # Each end-to-end case runs in a process of its own, on a fresh editor, labelled "qt" so
      # that the test command can run them again under an X server.
      target_link_libraries(${_exe} PRIVATE Qt6::Test)
      gtest_discover_tests(${_exe} TEST_PREFIX "${_exe}." DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS qt ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/qt/lsan.supp")
    else()
      add_test(NAME ${_exe} COMMAND ${_exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      # No test writes the user's recovery records or backups; the cases that use them make a
      # state folder of their own (the end-to-end fixture makes one for every case).
      set_tests_properties(${_exe} PROPERTIES
        ENVIRONMENT "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
    endif()
    if(TARGET sample_data)
      add_dependencies(${_exe} sample_data)
    endif()
  endforeach()
endfunction()
