# The browser build (emcc): the libraries the desktop build finds on the system come from
# QT_WEB_PREFIX instead, built from Debian's source packages by scripts/build-web-deps, under the
# same target names, so the rest of CMakeLists.txt reads the same for both.
set(QT_WEB_PREFIX "" CACHE PATH "Prefix of the emcc-built SDL2, SDL2_ttf, FreeType, zlib and libcrypto")
if(NOT QT_WEB_PREFIX OR NOT EXISTS "${QT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QT_WEB_PREFIX must name the prefix printed by scripts/build-web-deps")
endif()

# The table and save loaders catch exceptions; emcc turns them off unless asked. WebAssembly's own
# exceptions (every browser with tail calls has them): emcc's older kind sends every call that may
# unwind through JavaScript and back, which cost a turning frame more than its drawing did.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine that waits for another hands over to it with a tail call (the compiler insists on one for
# coroutines); WebAssembly has them since Chrome 112, Firefox 121 and Safari 18.2.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# <coroutine> as the browser's C++ library spells it.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/engine/backends/web/compat)
# The engine reads JSON too; the desktop finds the header on the system path.
include_directories(${QT_WEB_PREFIX}/include)
# Our SDL2 headers before emcc's own SDL ones.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

function(qt_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${QT_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${QT_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

qt_web_library(nlohmann_json::nlohmann_json)
qt_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
qt_web_library(OpenSSL::Crypto libcrypto.a)
qt_web_library(ZLIB::ZLIB libz.a)
qt_web_library(PkgConfig::SDL2 libSDL2_ttf.a libfreetype.a libSDL2.a)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${QT_WEB_PREFIX}/include/SDL2")

# The page's program: the browser platform, the same game and script harness, and the packed assets.
function(QtWebProgram)
  file(GLOB web_engine CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backends/web/*.cpp)
  list(APPEND web_engine ${CMAKE_SOURCE_DIR}/engine/render/gl_renderer.cpp)
  add_library(qt_engine_web STATIC ${web_engine})
  target_link_libraries(qt_engine_web PUBLIC qt_engine_sdl)

  # Built for size: the editor, the script harness and the start-up, the asset lists and the stand-in
  # services, which run seldom. The rest stays built for speed: the screens' building, the tables and
  # the saves built for size made the start 150 ms later on this machine (the first frame at 460 ms
  # instead of 300) for 20 KB of gzip, and the engine, frames, board and game loop run every frame and
  # make the level of the day between frames. (Tail calls and size go badly together in this compiler:
  # scripts/check-wasm-tail-calls, run by scripts/build-web.)
  foreach(part qt_editor qt_app qt_assets qt_sdk)
    target_compile_options(${part} PRIVATE -Oz)
  endforeach()

  file(GLOB web_app CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  add_executable(quarterturn ${web_app})
  target_link_libraries(quarterturn PRIVATE qt_app qt_engine_web)
  set(page ${CMAKE_SOURCE_DIR}/engine/backends/web/page)
  set(font /usr/share/fonts/truetype/dejavu)
  # The program carries the fonts cut down to Latin (with Latin-1 and Latin Extended-A), the symbols the
  # game draws (° … ≈ ↺ ↻ ⌂ ♪ ♫) and a few common marks (dashes, quotes, bullet, arrows, minus, stars,
  # euro, the replacement mark).
  # A text with a glyph outside them makes the page fetch the whole fonts (shipped beside the program).
  # SDL_ttf kerns from the old 'kern' table alone, which pyftsubset drops where the font also has GPOS:
  # kept, or every word comes out wider than on the desktop. The layout tables (GSUB, GPOS, GDEF,
  # MATH) are read by nothing here; the hinting programs stay, so the glyphs are the desktop's.
  find_program(QT_PYFTSUBSET pyftsubset REQUIRED)
  set(glyphs "U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC,U+2190-2193,U+21BA-21BB,U+2212,U+2248,U+2302,U+2605-2606,U+266A-266B,U+FFFD")
  set(subset ${CMAKE_BINARY_DIR}/fonts)
  foreach(face DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${subset}/${face}.ttf
      COMMAND ${CMAKE_COMMAND} -E make_directory ${subset}
      COMMAND ${QT_PYFTSUBSET} ${font}/${face}.ttf --unicodes=${glyphs} --legacy-kern --notdef-outline
              --layout-features= --drop-tables+=GSUB,GPOS,GDEF,MATH --output-file=${subset}/${face}.ttf
      DEPENDS ${font}/${face}.ttf VERBATIM)
  endforeach()
  add_custom_target(qt_font_subset DEPENDS ${subset}/DejaVuSans.ttf ${subset}/DejaVuSans-Bold.ttf)
  add_dependencies(quarterturn qt_font_subset)
  target_link_options(quarterturn PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web,worker
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -lidbfs.js "SHELL:--js-library ${page}/qt_library.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/res@/res"
    "SHELL:--preload-file ${subset}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${subset}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET quarterturn APPEND PROPERTY LINK_DEPENDS ${page}/qt_library.js ${subset}/DejaVuSans.ttf ${subset}/DejaVuSans-Bold.ttf)
  # The assets are packed at the link: a changed text, table or picture under res/ links again.
  file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*)
  set_property(TARGET quarterturn APPEND PROPERTY LINK_DEPENDS ${packed_assets})
  set_target_properties(quarterturn PROPERTIES SUFFIX ".js")
endfunction()
