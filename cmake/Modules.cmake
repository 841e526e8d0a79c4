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

# silicone_unity(OUT NAME sources...): with SILICONE_UNITY on, the sources in batches of
# SILICONE_UNITY_BATCH, each batch one file under the build folder that includes its sources; off, the
# sources as they are. A batch names its sources by paths relative to itself (not CMake's own unity
# build, which writes absolute ones), so the compiler cache, whose base directory is the source tree,
# hits from a clone anywhere else.
option(SILICONE_UNITY "Compile each module and test in batches of sources" OFF)
set(SILICONE_UNITY_BATCH 8 CACHE STRING "Sources in one batch of a unity build")
if(SILICONE_UNITY)
  # GCC warns of a type that uses an anonymous namespace's type when it is defined in an included file,
  # as if that file were a header shared by several sources; a batch's sources are each included once.
  add_compile_options(-Wno-subobject-linkage)
endif()
function(silicone_unity out name)
  if(NOT SILICONE_UNITY)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(batches)
  set(content)
  set(count 0)
  list(LENGTH ARGN total)
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${dir} ${src})
    string(APPEND content "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR left "${count} % ${SILICONE_UNITY_BATCH}")
    if(left EQUAL 0 OR count EQUAL total)
      list(LENGTH batches n)
      set(batch ${dir}/${name}_${n}.cpp)
      # Rewritten only when its list changes, so that a new configure rebuilds nothing.
      set(old)
      if(EXISTS ${batch})
        file(READ ${batch} old)
      endif()
      if(NOT old STREQUAL content)
        file(WRITE ${batch} "${content}")
      endif()
      list(APPEND batches ${batch})
      set(content)
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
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
  silicone_unity(srcs mod_${name} ${srcs})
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
  silicone_unity(srcs test_${name} ${srcs})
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

# silicone_test_cost(TEST SECONDS ...): how long tests of the calling folder take (in the sanitizer
# build, the slower), for ctest, which starts the costliest first. On a fresh checkout ctest has no
# timings of its own yet, and a long test started last would run on alone at the end.
function(silicone_test_cost)
  set(discovered)
  while(ARGN)
    list(POP_FRONT ARGN test seconds)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST ${seconds})
    else()
      # A GoogleTest test exists only once its executable has listed it: the cost follows that list.
      string(APPEND discovered "set_tests_properties([=[${test}]=] PROPERTIES COST ${seconds})\n")
    endif()
  endwhile()
  if(discovered)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/test-costs.cmake)
    file(WRITE ${file} "${discovered}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()
endfunction()
