# WebAssembly (wasm32) for browsers and Node with Debian's emscripten
# package: the engine's threads are pthreads over a SharedArrayBuffer, so
# every object is compiled with -pthread. The link settings that make the
# engine a Web Worker's module are the engine target's (CMakeLists.txt).
# Debian's emcc runs JavaScript tools of its own under Node, which look for
# Debian's modules: NODE_PATH=/usr/share/nodejs (scripts/build-web.sh sets it).
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-pthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread")
