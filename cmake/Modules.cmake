# silicone_module(NAME [DEPS targets...])
# Builds every .cpp of the calling folder and its subfolders into the OBJECT library mod_NAME.
# Object libraries put all their objects into whatever links them, so static component
# registrations are never dropped by the linker.
#
# Layers are checked by the compiler: a module sees the headers of its own top folder and of the
# modules it declares in DEPS (and what those declare), nothing else. Each top folder has a header
# tree of its own, build/layers/FOLDER, holding one link FOLDER -> the source folder, so that
# "mixing/GameManager.h" is found only through mod_mixing. The engine's kinds share the tree of
# platform/. Game modules by folder: mod_app, mod_data, mod_mixing, mod_shop, mod_tutorial,
# mod_level, and mod_sounds for audio/ (mod_audio is the engine's audio kind).
function(silicone_layer_tree out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" top "${rel}")
  set(tree ${CMAKE_BINARY_DIR}/layers/${top})
  if(NOT EXISTS ${tree}/${top})
    file(MAKE_DIRECTORY ${tree})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${top} ${tree}/${top} SYMBOLIC)
  endif()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

function(silicone_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A module whose sources are not written yet still exists as a target.
    set(srcs ${CMAKE_BINARY_DIR}/empty_module.cpp)
    if(NOT EXISTS ${srcs})
      file(WRITE ${srcs} "")
    endif()
  endif()
  add_library(mod_${name} OBJECT ${srcs})
  silicone_layer_tree(tree)
  target_include_directories(mod_${name} PUBLIC ${tree})
  target_link_libraries(mod_${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY SILICONE_MODULES mod_${name})
endfunction()

# silicone_test(NAME DEPS targets...): a GoogleTest executable test_NAME from the calling folder's *.cpp.
function(silicone_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  # Every test links the one game library whole (registrations included); DEPS documents what it exercises.
  target_link_libraries(test_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,silicone>"
                        GTest::gtest GTest::gmock GTest::gtest_main)
  # GoogleTest's EXPECT macros expand to if/else: one after a bare "if" is fine, not a dangling else.
  target_compile_options(test_${name} PRIVATE -Wno-dangling-else)
  # Tests may include everything (tests/, main/ and every module).
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(test_${name} PRIVATE
    SILICONE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SILICONE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endfunction()
