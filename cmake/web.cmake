# The browser build's libraries and flags (Emscripten; see scripts/build-web). Each
# library is an imported target under the name the native build gets from pkg-config or
# find_package, so the module folders link the same names on both platforms. The
# libraries were built for wasm into NIGHTFORT_WEB_DEPS; the header-only ones are
# copies of Debian's -dev headers there.
set(NIGHTFORT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/build-web installed the wasm libraries")
set(deps "${NIGHTFORT_WEB_DEPS}")
if(NOT EXISTS "${deps}/lib/libSDL2.a")
  message(FATAL_ERROR "${deps} holds no wasm libraries; run scripts/build-web")
endif()

# The compatibility headers stand before the C++ library's own (see web/compat/); the
# loaders' JSON readers report bad data by exceptions, which Emscripten leaves off unless asked.
add_compile_options(-isystem "${CMAKE_SOURCE_DIR}/web/compat" -fexceptions)
add_link_options(-fexceptions)

function(nightfort_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDE})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_link_options(${name} INTERFACE ${ARG_LINK_OPTIONS})
endfunction()

nightfort_web_library(nlohmann_json::nlohmann_json INCLUDE "${deps}/include")
nightfort_web_library(glm::glm INCLUDE "${deps}/include")
nightfort_web_library(PkgConfig::SDL2 INCLUDE "${deps}/include/SDL2" LIBS "${deps}/lib/libSDL2.a")
# WebGL2 through the GLES 3.0 headers; web/compat/epoxy/gl.h answers the renderer's questions.
nightfort_web_library(PkgConfig::EPOXY INCLUDE "${CMAKE_SOURCE_DIR}/web/compat"
  LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
nightfort_web_library(PkgConfig::STB INCLUDE "${deps}/include/stb" LIBS "${deps}/lib/libstb.a")
nightfort_web_library(PkgConfig::BULLET INCLUDE "${deps}/include/bullet"
  LIBS "${deps}/lib/libBulletDynamics.a" "${deps}/lib/libBulletCollision.a" "${deps}/lib/libLinearMath.a")
set(SQLite3_INCLUDE_DIR "${deps}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${deps}/lib/libsqlite3.a" CACHE FILEPATH "")
set(RECAST_INCLUDE_DIR "${deps}/include/recastnavigation" CACHE PATH "")
set(RECAST_LIBRARY "${deps}/lib/libRecast.a" CACHE FILEPATH "")
set(DETOUR_LIBRARY "${deps}/lib/libDetour.a" CACHE FILEPATH "")
set(DETOUR_CROWD_LIBRARY "${deps}/lib/libDetourCrowd.a" CACHE FILEPATH "")

# nightfort_web_page(TARGET): the game as a page — nightfort.html from web/shell.html,
# its .js and .wasm, and the preloaded .data (the assets folder at /assets and the UI
# font at the path the font loader knows).
function(nightfort_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
    -lidbfs.js -sMINIFY_HTML=0
    # SDL's audio calls these runtime functions, which this Emscripten leaves out unless named.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json"
    "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
    "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
    "--preload-file=${NIGHTFORT_ASSET_DIR}@/assets"
    "--preload-file=${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/pre.js")
endfunction()
