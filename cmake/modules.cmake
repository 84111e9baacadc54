# Headers a layer keeps for its own files: no other library sees them (the tests do).
set(MD_PRIVATE_HEADERS
  mission/door.h mission/testing.h        # the mission layer's half of the edit door
  platform/resfile.h platform/editfilter.h)  # the backends' shared readers

# md_header_view(TARGET OWN [FOLDER...] [PRIVATE FOLDER...]): TARGET sees the headers of its own
# folder OWN, the public headers of each FOLDER and every header of the folders after PRIVATE,
# and no other header of the tree: a folder of links to them, made in the build tree at configure
# time, is its include folder. An include of anything else does not build.
function(md_header_view target own)
  cmake_parse_arguments(PARSE_ARGV 2 _v "" "" "PRIVATE")
  set(_dir ${CMAKE_BINARY_DIR}/layer-headers/${target})
  file(REMOVE_RECURSE ${_dir})
  foreach(_f ${own} ${_v_UNPARSED_ARGUMENTS} ${_v_PRIVATE})
    set(_all FALSE)
    if(_f STREQUAL own OR _f IN_LIST _v_PRIVATE)
      set(_all TRUE)
    endif()
    file(GLOB _headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${_f}/*.h)
    foreach(_h ${_headers})
      if(NOT _all AND _h IN_LIST MD_PRIVATE_HEADERS)
        continue()
      endif()
      get_filename_component(_d ${_dir}/${_h} DIRECTORY)
      file(MAKE_DIRECTORY ${_d})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${_h} ${_dir}/${_h} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${_dir})
endfunction()

# md_layer(NAME FOLDER [KNOWS...]): a static library of every .cpp in FOLDER whose files may
# include the headers of FOLDER and of the layers KNOWS, and nothing else of the tree
# (md_header_view); it links the libraries of those layers (md_<layer>, where there is one).
function(md_layer name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${_src})
  md_header_view(${name} ${folder} ${ARGN})
  foreach(_k ${ARGN})
    if(TARGET md_${_k})
      target_link_libraries(${name} PUBLIC md_${_k})
    endif()
  endforeach()
endfunction()

# md_sees_all(TARGET...): tests, benchmarks and fuzz targets may include any header of the tree.
function(md_sees_all)
  foreach(_t ${ARGN})
    target_include_directories(${_t} PRIVATE ${PROJECT_SOURCE_DIR})
  endforeach()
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
    md_sees_all(${_exe})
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
      # No test writes the user's settings or state (tests/support/test_support.cpp).
      add_test(NAME ${_exe} COMMAND ${_exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
    if(TARGET sample_data)
      add_dependencies(${_exe} sample_data)
    endif()
  endforeach()
endfunction()
