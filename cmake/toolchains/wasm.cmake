# WebAssembly (wasm32) for browsers and Node with Debian's emscripten
# package. The engine's threads (pthreads over a SharedArrayBuffer) and the
# link settings that make it a Web Worker's module are set in CMakeLists.txt,
# where options given on the command line cannot drop them.
# Debian's emcc runs JavaScript tools of its own under Node, which look for
# Debian's modules: NODE_PATH=/usr/share/nodejs (scripts/build-web.sh sets it).
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
