# How every folder of the project is built. A folder with a CMakeLists.txt is one target; it takes all the sources
# below it, except those of subfolders that are targets themselves. Nothing here lists files or folders.

set(STRANDEL_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them")
option(STRANDEL_FUZZ "Build the fuzz targets (needs clang)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(STRANDEL_DATA_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
add_link_options(-fuse-ld=mold)
include_directories(${PROJECT_SOURCE_DIR}/src)

if(STRANDEL_SANITIZE)
    add_compile_options(-fsanitize=${STRANDEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${STRANDEL_SANITIZE})
endif()
if(STRANDEL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these inside the standard library's own string and vector code once it is inlined.
    add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-maybe-uninitialized)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache; the sloppiness is what precompiled headers need.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(TOML REQUIRED IMPORTED_TARGET tomlplusplus)
include(GoogleTest)

# The one precompiled header, of standard headers only, that all targets share.
set(STRANDEL_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${STRANDEL_EMPTY_SOURCE} CONTENT "")
add_library(standard_headers OBJECT ${STRANDEL_EMPTY_SOURCE})
target_precompile_headers(standard_headers PRIVATE
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <utility> <variant> <vector>)

add_custom_target(content ALL)
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# Adds every folder below the given roots that has a CMakeLists.txt.
function(strandel_add_folders)
    foreach(root IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

function(_strandel_own_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
    list(REMOVE_ITEM lists CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        list(FILTER sources EXCLUDE REGEX "^${folder}/")
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(_strandel_finish target)
    target_link_libraries(${target} PUBLIC ${ARGN})
    # The standard library comes first, so that its template code, which every object of ours carries as weak
    # copies, is not taken from our archives: that would pull in members, and their dependencies, that nothing uses.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed,-lstdc++,--pop-state)
    endif()
    target_precompile_headers(${target} REUSE_FROM standard_headers)
endfunction()

# strandel_library(NAME [library ...])
function(strandel_library name)
    _strandel_own_sources(sources)
    add_library(${name} STATIC ${sources} ${STRANDEL_EMPTY_SOURCE})
    _strandel_finish(${name} ${ARGN})
endfunction()

# strandel_program(NAME [library ...])
function(strandel_program name)
    _strandel_own_sources(sources)
    add_executable(${name} ${sources})
    _strandel_finish(${name} ${ARGN})
endfunction()

# strandel_tests(NAME [library ...]): one test program. In the fuzz preset each *_fuzz.cpp is a program of its own.
function(strandel_tests name)
    _strandel_own_sources(sources)
    set(fuzzSources ${sources})
    list(FILTER sources EXCLUDE REGEX "_fuzz\\.cpp$")
    list(FILTER fuzzSources INCLUDE REGEX "_fuzz\\.cpp$")

    add_executable(${name} ${sources} ${STRANDEL_EMPTY_SOURCE})
    _strandel_finish(${name} ${ARGN} test_support GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

    if(STRANDEL_FUZZ)
        foreach(source IN LISTS fuzzSources)
            cmake_path(GET source STEM fuzzer)
            add_executable(${fuzzer} ${source})
            _strandel_finish(${fuzzer} ${ARGN} test_support)
            target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
            add_dependencies(fuzzers ${fuzzer})
        endforeach()
    endif()
endfunction()

# strandel_benchmarks(NAME [library ...])
function(strandel_benchmarks name)
    strandel_program(${name} ${ARGN} benchmark::benchmark_main)
    add_dependencies(benchmarks ${name})
endfunction()

# strandel_content(KIND folder ...): runs `strandel-content KIND` whenever the tool or a file in those folders of
# content/ has changed. A program that reads the result says add_dependencies(NAME content).
function(strandel_content kind)
    list(TRANSFORM ARGN REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/content/\\1/*")
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${ARGN})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${kind}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND strandel-content ${kind} --source ${PROJECT_SOURCE_DIR}/content --out ${STRANDEL_DATA_DIR}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS strandel-content ${inputs}
        COMMENT "Compiling content: ${kind}")
    add_custom_target(compile_${kind} DEPENDS ${stamp})
    add_dependencies(content compile_${kind})
endfunction()

# strandel_hot_code(NAME): a target on the headless match's hot path, built at -O3 in the plain release build.
# -O3 keeps every result: there is no fast-math and contraction stays off, so floating point is evaluated as written.
# Sanitizer and fuzz builds keep their own optimisation level.
function(strandel_hot_code name)
    if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT STRANDEL_SANITIZE AND NOT STRANDEL_FUZZ)
        target_compile_options(${name} PRIVATE -O3)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # GCC 12's deeper inlining at -O3 raises this inside the standard library's ranges code.
            target_compile_options(${name} PRIVATE -Wno-array-bounds)
        endif()
    endif()
endfunction()
